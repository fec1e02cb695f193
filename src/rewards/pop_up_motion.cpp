/*
 * Gives the reward pages their entrance tweens and switches their buttons on and off. Each helper
 * returns early on a null object, so a page may leave a panel or button unassigned.
 */
#include "src/rewards/pop_up_motion.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "src/ui/page_anim_handler.h"

namespace rr {

using engine::Ease;
using engine::Tween;

void PopUpMotion::SlideFromLeft(engine::GameObject* panel, engine::Vector3 rest) {
  if (!panel) return;
  panel->transform()->setLocalPosition(rest);
  Tween::MoveLocalFromX(panel, -kOffset, kSlideTime).setEase(Ease::Spring);
}

void PopUpMotion::DropIn(engine::GameObject* panel, engine::Vector3 rest) {
  if (!panel) return;
  // A drop still running from an earlier opening would go on moving the panel after its resting
  // place is written, so it is stopped first.
  Tween::Cancel(panel);
  panel->transform()->setLocalPosition(rest);
  Tween::MoveLocalFromY(panel, kOffset, kSlideTime).setEase(Ease::Spring);
}

void PopUpMotion::GrowIn(engine::GameObject* element, float delay) {
  if (!element) return;
  Tween::Cancel(element);
  // From full size: a grow cut short by an earlier close must not leave it at nothing.
  element->transform()->setLocalScale(engine::Vector3::one());
  // The delay comes before the growth: a delay of 0.4 s has the element at full size about 0.9 s
  // after the call.
  Tween::ScaleFrom(element, engine::Vector2(0, 0), kGrowTime).setDelay(delay).setEase(Ease::Spring);
}

void PopUpMotion::Decorate(engine::GameObject* page) {
  if (!page) return;
  if (auto* anim = page->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
}

void PopUpMotion::SetInteractable(engine::GameObject* button, bool on) {
  if (!button) return;
  if (auto* b = button->GetComponent<engine::Button>()) b->interactable = on;
}

bool PopUpMotion::Interactable(engine::GameObject* button) {
  auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
  // A missing object or one without a Button counts as switched off, so a claim guarded by this
  // pays nothing.
  return b && b->interactable;
}

}  // namespace rr
