/*
 * Sets the full scale first, then tweens up to it from zero in x and y.
 */
#include "src/ui/button_effects/scale_tween_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "src/ui/button_effects/effect_timing.h"

namespace rr {

using engine::Tween;

void ScaleTweenAnim::OnEnable() {
  if (IsAnimOncePerSceneActive && Animcount > 0) return;
  Tween::Cancel(gameObject());
  transform()->setLocalScale(DefaultScaleValue);
  // Counted before the instant exit, so an animation of no length also uses up the single showing.
  ++Animcount;
  if (IsInstant(AnimTime)) return;  // already at its end value
  Tween::ScaleFrom(gameObject(), engine::Vector2(0.0f, 0.0f), AnimTime)
      .setDelay(AnimDelay)
      .setEase(tweenType);
}

}  // namespace rr
