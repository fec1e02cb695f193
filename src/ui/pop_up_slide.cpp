/*
 * Drops a pop-up panel into its place, and can be called again while an earlier drop is still
 * running.
 */
#include "src/ui/pop_up_slide.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace rr {

void PopUpSlide::In(engine::GameObject* panel) {
  if (!panel) return;
  engine::Tween::Cancel(panel);
  // Without this, a drop cut short would rest too high.
  panel->transform()->setLocalPosition(engine::Vector3::zero());
  engine::Tween::MoveLocalFrom(panel, engine::Vector3(0, kHeight, 0), kSeconds)
      .setEase(engine::Ease::Spring)
      .setIgnoreTimeScale();
}

}  // namespace rr
