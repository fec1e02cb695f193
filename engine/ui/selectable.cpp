/*
 * Derives a control's state from its flags and canvas groups, and fades its graphic's tint to
 * match. The pointer handlers change a flag and call applyTint; LateUpdate calls it every frame as
 * well, which catches changes that come without an event, such as interactable being switched off.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Asked every frame: the walk up to the canvas groups is done again only when the
  // hierarchy changed.
  if (uint64_t v = World::structureVersion(); v != groupsVersion_) {
    UiSystem::CollectGroups(gameObject(), groups_);
    groupsVersion_ = v;
  }
  // Only the list of groups is cached; whether they allow interaction is asked on each call.
  return UiSystem::GroupsAllow(groups_);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order sets the priority: disabled wins over pressed, and pressed over highlighted.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::target() const {
  // A copied widget still points at the original's graphic; use its own then.
  if (Graphic* g = targetGraphic.get(); g && g->transform()->IsChildOf(transform())) return g;
  if (Graphic* g = targetGraphic.get(); g && g->gameObject() == gameObject()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::applyTint(bool instant) {
  SelectionState s = currentSelectionState();
  // Without this, the call made every frame would keep restarting the fade.
  if (tintApplied_ && s == shown_ && !instant) return;
  shown_ = s;
  tintApplied_ = true;
  Graphic* g = target();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // Clears any tint left from before the transition was changed.
    g->CrossFadeColor(Color::white(), 0.0f);
    return;
  }
  Color c = s == SelectionState::Disabled      ? colors.disabledColor
            : s == SelectionState::Pressed     ? colors.pressedColor
            : s == SelectionState::Highlighted ? colors.highlightedColor
                                               : colors.normalColor;
  c = c * colors.colorMultiplier;
  g->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  applyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not guarded by IsInteractable as the press is, so a control disabled while held does not stay
  // pressed.
  pointerDown_ = false;
  applyTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  applyTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  applyTint(false);
}

void Selectable::OnEnable() {
  applyTint(true);
}

void Selectable::OnDisable() {
  // A control enabled again starts neither pressed nor highlighted.
  pointerDown_ = pointerInside_ = false;
  tintApplied_ = false;
}

void Selectable::LateUpdate() {
  applyTint(false);
}

}  // namespace engine
