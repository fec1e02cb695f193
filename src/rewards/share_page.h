#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace rr {

// Offers to share the game through the device's share sheet.
class SharePage : public engine::Component {
 public:
  static inline engine::Ref<SharePage> instance;
  static constexpr const char* kSharedKey = "IsFBShared";

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> CloseBtn;
  engine::Ref<engine::Text> Desc;

  void Awake() override;

  void Open();
  void Close();
  void ShareClick();
};

}  // namespace rr
