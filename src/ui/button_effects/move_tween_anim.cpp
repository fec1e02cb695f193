#include "src/ui/button_effects/move_tween_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/button_effects/effect_timing.h"

namespace rr {

using engine::Tween;
using engine::Vector3;

void MoveTweenAnim::OnEnable() {
  engine::Transform* t = transform();
  if (_InitialPosition == Vector3::zero()) _InitialPosition = t->localPosition();
  Tween::Cancel(gameObject());
  t->setLocalPosition(_InitialPosition);
  if (IsInstant(moveTime)) return;  // already where it ends
  bool vertical = _moveMode == eMOVE_MODE::Up || _moveMode == eMOVE_MODE::Down;
  float sign = (_moveMode == eMOVE_MODE::Up || _moveMode == eMOVE_MODE::Right) ? 1.0f : -1.0f;
  // A UI element's world coordinate is in screen pixels, not in its parent's units: it
  // starts from its own local rest position instead.
  bool ui = gameObject()->GetComponent<engine::RectTransform>() != nullptr;
  Vector3 base = ui ? t->localPosition() : t->position();
  float from = (vertical ? base.y : base.x) + sign * defaultValue;
  engine::TweenHandle h;
  if (ui)
    h = vertical ? Tween::MoveLocalFromY(gameObject(), from, moveTime)
                 : Tween::MoveLocalFromX(gameObject(), from, moveTime);
  else
    h = vertical ? Tween::MoveFromY(gameObject(), from, moveTime)
                 : Tween::MoveFromX(gameObject(), from, moveTime);
  h.setDelay(moveDelay).setEase(tweenType);
}

}  // namespace rr
