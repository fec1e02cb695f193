#include "engine/ui/button.h"

namespace engine {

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
