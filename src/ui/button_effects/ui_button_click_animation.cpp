#include "src/ui/button_effects/ui_button_click_animation.h"

#include "engine/core/game_object.h"

namespace rr {

using engine::Tween;

void UIButtonClickAnimation::OnPointerDown(engine::PointerEventData&) {
  OnPointerDown();
}

void UIButtonClickAnimation::OnPointerDown() {
  // A shake cut short would leave the button at whatever width it had reached.
  if (shake_.running()) {
    shake_.cancel();
    transform()->setLocalScale(restScale_);
  }
  restScale_ = transform()->localScale();
  shake_ = Tween::ShakeScale(gameObject(), engine::Vector3(mf_EffectVal, 0.0f, 0.0f), 0.1f)
               .setEase(engine::Ease::OutBounce);
}

void UIButtonClickAnimation::OnDisable() {
  if (shake_.running()) {
    shake_.cancel();
    transform()->setLocalScale(restScale_);
  }
}

}  // namespace rr
