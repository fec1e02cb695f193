/*
 * Keeps a button in step with whether the player has rated. Start sets its first state from the
 * saved answer and attaches the click, and while the component is enabled a RatePage listener
 * switches it off on a new rating.
 */
#include "src/rewards/rate_btn_handler.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/rate_page.h"

namespace rr {

void RateBtnHandler::OnEnable() {
  engine::Ref<RateBtnHandler> self(this);
  // The event is static and can outlive this component, hence the checked Ref in the callback and
  // the Remove in OnDisable.
  listener_ = RatePage::RateSuccessCallBack.Add([self] {
    if (self) self->SuccessCallBack();
  });
}

void RateBtnHandler::OnDisable() {
  RatePage::RateSuccessCallBack.Remove(listener_);
  // Ids start at 1, so 0 stands for no listener.
  listener_ = 0;
}

void RateBtnHandler::Start() {
  if (RatePage::IsRated()) {
    setInteractable(false);
    return;
  }
  setInteractable(true);
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (button && !clickAttached_) {
    engine::Ref<RateBtnHandler> self(this);
    button->onClick.AddListener([self] {
      if (self) self->RateClicked();
    });
    clickAttached_ = true;
  }
}

void RateBtnHandler::RateClicked() {
  if (AdManager::instance) AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::SuccessCallBack() {
  setInteractable(false);
}

void RateBtnHandler::FailCallBack() {
  setInteractable(true);
}

void RateBtnHandler::setInteractable(bool on) {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->interactable = on;
}

}  // namespace rr
