#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace rr {

// The one strip where short messages appear over whatever screen is up ("1000 coins
// added successfully", "Reward ad not available now"). It hides itself after a couple
// of seconds of real time, so a message shown in a paused game still goes away.
class ToastHandler : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.0f;

  static inline engine::Ref<ToastHandler> Instance;
  engine::Ref<engine::Text> ToastTxt;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Replaces whatever is showing and starts its appearance and its time again.
  void ShowToast(const std::string& msg);
  // A message is on screen.
  bool showing() const;

 private:
  engine::Sequence hideLater();
  int sceneLoadedSub_ = -1;
};

}  // namespace rr
