/*
 * Decides whether a button can be pressed and turns pointer events into its three UI events.
 * Pointer clicks and clicks from code meet in Press, which holds the one check. held_ ties a down
 * to its release: an accepted down sets it, and pointer up or disabling, whichever comes first,
 * clears it.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Button::PointerReach Button::CheckPointerReach() const {
  PointerReach r;
  if (!isActiveAndEnabled()) return r;
  r.reach = Reach::NotInteractable;
  if (!IsInteractable()) return r;
  // Each reason is stored before its test runs, so an early return already carries the right
  // answer; a missing RectTransform also reports ScaledToZero.
  r.reach = Reach::ScaledToZero;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return r;
  Rect rect = rt->screenRect();
  if (rect.width <= 1 || rect.height <= 1) return r;
  r.at = rect.center();
  r.reach = Reach::OffScreen;
  if (r.at.x < 0 || r.at.y < 0 || r.at.x > Screen::width() || r.at.y > Screen::height()) return r;
  r.reach = Reach::UnderOverlay;
  if (EventSystem::OverlayCovers(r.at)) return r;
  r.reach = Reach::NoTarget;
  auto hits = EventSystem::RaycastAll(r.at);
  if (hits.empty()) return r;
  r.reach = Reach::Covered;
  r.cover = hits.front().gameObject;
  if (!r.cover->transform()->IsChildOf(transform())) return r;
  r.reach = Reach::Reachable;
  r.cover = nullptr;
  return r;
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  held_ = true;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (!held_) return;
  // Cleared before the event, so a handler that disables the button does not send a second release
  // through OnDisable.
  held_ = false;
  onPointerUp.Invoke();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  if (!held_) return;
  held_ = false;
  onPointerUp.Invoke();
}

}  // namespace engine
