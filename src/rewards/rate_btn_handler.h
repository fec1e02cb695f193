#pragma once
#include "engine/core/component.h"

namespace rr {

// On a button: opens the rate page, and switches the button off once the player has
// rated (at once when the rating happens while the button is listening).
class RateBtnHandler : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void RateClicked();
  void SuccessCallBack();
  void FailCallBack();

 private:
  void setInteractable(bool on);
  int listener_ = 0;
  bool clickAttached_ = false;
};

}  // namespace rr
