#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rr {

// A gift on chosen level-complete screens: a rewarded video opens it, and the coins
// are taken in the coins-added pop-up. It pays nothing by itself.
class GiftBoxPopUp : public engine::Component {
 public:
  static inline engine::Ref<GiftBoxPopUp> instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> ContinueBtn;
  engine::Ref<engine::GameObject> NoThanksBtn;

  void Awake() override;

  // Does nothing while the configuration names no gift amounts.
  void Open();
  void Close();
  void ContinueBtnClick();
  void NoThanksBtnClick();
};

}  // namespace rr
