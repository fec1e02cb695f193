#include "src/ui/button_effects/loop_scale_tween_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "src/ui/button_effects/effect_timing.h"

namespace rr {

using engine::Tween;
using engine::Vector3;

void LoopScaleTweenAnim::OnEnable() {
  CancelInvoke(&LoopScaleTweenAnim::StartLoop);
  transform()->setLocalScale(Vector3::one());
  Invoke(&LoopScaleTweenAnim::StartLoop, _delay);
}

void LoopScaleTweenAnim::StartLoop() {
  // Scheduled calls outlive a switch-off; the loop belongs to the next showing then.
  if (!isActiveAndEnabled()) return;
  Tween::Cancel(gameObject());
  transform()->setLocalScale(Vector3::one());
  if (IsInstant(_time)) {
    // An endless loop of no length would spin every frame: take the end scale once.
    Vector3 s = transform()->localScale();
    transform()->setLocalScale(Vector3(_xx, _yy, s.z));
    return;
  }
  Tween::Scale(gameObject(), engine::Vector2(_xx, _yy), _time)
      .setEase(_easetype)
      .setLoop(_looptype);
}

}  // namespace rr
