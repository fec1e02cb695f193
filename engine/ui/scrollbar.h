#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A bar with a handle that slides along it; value runs 0..1 along `direction`.
// The handle's anchors are set from value and size each frame, so the handle only
// needs to stretch over its parent (the sliding area). Pressing on the bar moves the
// handle there; dragging moves it with the pointer.
class Scrollbar : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float size = 0.2f;      // handle length as a fraction of the bar
  int numberOfSteps = 0;  // 0 or 1: continuous
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1 (NaN reads as 0) and snapped to steps; listeners hear changes.
  void setValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void LateUpdate() override;
  // Moves the handle to match value and size now.
  void UpdateHandle();

 private:
  RectTransform* handle() const;
  // Position along the sliding area, 0..1 in the direction of travel; false if the
  // area has no size on screen.
  bool pointerFraction(Vector2 screen, float& t) const;
  float clampValue(float v) const;
  float value_ = 0.0f;
  float grabOffset_ = 0.0f;
};

}  // namespace engine
