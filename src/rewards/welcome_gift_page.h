#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace rr {

// The first launch's gift: one tap adds the coins and the game goes on to the menu.
// Lives in the first scene and stays over the menu until it is claimed.
class WelcomeGiftPage : public engine::Component {
 public:
  static inline engine::Ref<WelcomeGiftPage> instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> ClaimBtn;
  engine::Ref<engine::Text> Desc;

  void Awake() override;

  void Open();
  void claimBtnClick();
  void Close();
};

}  // namespace rr
