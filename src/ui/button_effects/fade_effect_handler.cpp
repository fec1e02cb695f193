/*
 * Each enabling resets the image's alpha to the mode's start value and runs it to fadeAmount, by a
 * tween or, for an instant duration, in one step after the delay.
 */
#include "src/ui/button_effects/fade_effect_handler.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "src/ui/button_effects/effect_timing.h"

namespace rr {

using engine::Tween;

void FadeEffectHandler::OnEnable() {
  engine::Ref<engine::Image> img = gameObject()->GetComponent<engine::Image>();
  if (!img) return;
  Tween::Cancel(gameObject());
  // The mode picks only the start; both modes end at fadeAmount, so a fade-in needs it above 0 to
  // show anything.
  float from = _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f;
  img->color.a = from;
  auto setAlpha = [img](float a) {
    if (img) img->color.a = a;
  };
  if (IsInstant(fadeTime)) {
    float to = fadeAmount;
    ApplyAfterDelay(gameObject(), fadeDelay, [setAlpha, to] { setAlpha(to); });
    return;
  }
  Tween::Value(gameObject(), from, fadeAmount, fadeTime)
      .setDelay(fadeDelay)
      .setEase(engine::Ease::Linear)
      .setOnUpdate(setAlpha);
}

}  // namespace rr
