/*
 * Passes a Button's pointer events on to its listeners and tests whether a pointer could reach it.
 * OnPointerDown sets held_, and whichever of OnPointerUp or OnDisable comes first clears it and
 * sends the release.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Button::ReachableByPointer() const {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->screenRect();
  if (r.width <= 1 || r.height <= 1) return false;
  Vector2 c = r.center();
  if (c.x < 0 || c.y < 0 || c.x > Screen::width() || c.y > Screen::height()) return false;
  // Hits come topmost first, so the front one decides; climbing its parents accepts a label nested
  // inside the button.
  auto hits = EventSystem::RaycastAll(c);
  if (hits.empty()) return false;
  for (Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    if (t == transform()) return true;
  return false;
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
  // Cleared before the call, so a listener that disables the button causes no second release from
  // OnDisable.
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
