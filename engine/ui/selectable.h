#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class CanvasGroup;
class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // real seconds, so paused menus still react
};

// A widget the pointer can interact with. Tints its target graphic (its own graphic
// unless told otherwise) for hover, press and the disabled state.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  SelectionState currentSelectionState() const;
  // The graphic tinted: targetGraphic when it is this object's or a child's.
  Graphic* target() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  void applyTint(bool instant);

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool tintApplied_ = false;
  // The canvas groups above, as of the hierarchy's version (0: not looked for yet).
  mutable std::vector<CanvasGroup*> groups_;
  mutable uint64_t groupsVersion_ = 0;
};

}  // namespace engine
