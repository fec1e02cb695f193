/*
 * Stateless helpers that start tweens on the objects a pop-up hands them and then return; the
 * motion plays out later in the tween system. A null object is ignored by each of them. Panels are
 * put at their rest place before they move, while buttons stay put and are dimmed through a
 * CanvasGroup.
 */
#include "src/ui/pop_up_motion.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "src/ui/page_anim_handler.h"

namespace rr {

using engine::Ease;
using engine::Tween;

void PopUpMotion::SlideFromLeft(engine::GameObject* panel, engine::Vector3 rest) {
  if (!panel) return;
  // Set before the tween, which is given only a starting x, so the panel already stands where the
  // slide must end.
  panel->transform()->setLocalPosition(rest);
  Tween::MoveLocalFromX(panel, -kOffset, kSlideTime).setEase(Ease::Spring);
}

void PopUpMotion::DropIn(engine::GameObject* panel, engine::Vector3 rest) {
  if (!panel) return;
  Tween::Cancel(panel);
  panel->transform()->setLocalPosition(rest);
  Tween::MoveLocalFromY(panel, kOffset, kSlideTime).setEase(Ease::Spring);
}

void PopUpMotion::OfferAfter(engine::GameObject* element, float delay) {
  if (!element) return;
  Tween::Cancel(element);
  // At full size: an offer cut short by an earlier close must not leave it at nothing.
  element->transform()->setLocalScale(engine::Vector3::one());
  auto* group = element->GetComponent<engine::CanvasGroup>();
  // Added on demand and then found again by the next offer on the same element.
  if (!group) group = element->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  group->alpha = kWaitingAlpha;
  // The callback runs after this call has returned, so it holds a Ref and checks it in case the
  // group is gone by then.
  engine::Ref<engine::CanvasGroup> ref(group);
  Tween::Value(element, kWaitingAlpha, 1.0f, kLightTime)
      .setDelay(delay)
      // Pressable from the moment it starts to light up.
      .setOnUpdate([ref](float a) {
        if (!ref) return;
        ref->alpha = a;
        ref->interactable = true;
      });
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
  // Reads the Button's own flag, not the CanvasGroup flag that OfferAfter switches; no object or
  // no Button counts as false.
  return b && b->interactable;
}

}  // namespace rr
