/*
 * Fades a CanvasGroup from 0 to 1 on each enabling, adding the group if the object has none.
 */
#include "src/ui/group_fade_in.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace rr {

void GroupFadeIn::OnEnable() {
  engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  engine::Ref<engine::CanvasGroup> ref = group;
  // Set at once, so that the element is not visible during the delay.
  group->alpha = 0.0f;
  engine::Tween::Cancel(gameObject());
  engine::Tween::Value(gameObject(), 0.0f, 1.0f, duration)
      .setDelay(delay)
      .setEase(engine::Ease::Linear)
      .setOnUpdate([ref](float a) {
        if (ref) ref->alpha = a;
      });
}

}  // namespace rr
