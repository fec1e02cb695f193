#include "src/ui/button_effects/button_click_effect.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace rr {

using engine::Tween;
using engine::Vector3;

void ButtonClickEffect::Start() {
  _img = gameObject()->GetComponent<engine::Image>();
}

void ButtonClickEffect::OnPointerDown(engine::PointerEventData&) {
  Press();
}

void ButtonClickEffect::Press() {
  if (!_img || !_img->raycastTarget) return;
  // Presses while the bounce runs would start it from a squeezed size and shrink the
  // button step by step.
  if (Tween::IsTweening(gameObject())) return;
  Tween::Scale(gameObject(), Vector3(0.95f, 0.95f, 0.95f), 0.15f).setEase(engine::Ease::Linear);
  Tween::Scale(gameObject(), Vector3::one(), 0.25f)
      .setDelay(0.15f)
      .setEase(engine::Ease::OutElastic);
}

}  // namespace rr
