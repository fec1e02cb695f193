#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rr {

// The notice that covers the screen while a rewarded video loads in ad-break mode.
// The ad adapter opens and closes it; the player may close it too, which also tells
// the adapter not to start the video when it loads after all.
class AdBreakPopHandler : public engine::Component {
 public:
  static inline engine::Ref<AdBreakPopHandler> Instance;
  bool IsOpened = false;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void Close();
  // The notice's close control.
  void CloseByPlayer();
  // False once the player has closed the notice, until it opens again.
  bool autoplayWanted() const { return !closedByPlayer_; }

 private:
  bool closedByPlayer_ = false;
};

}  // namespace rr
