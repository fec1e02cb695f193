#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class RectTransform;
class Scrollbar;
}  // namespace engine

namespace rr {

// Moves a row of level cards inside its viewport to follow a scroll bar (0 shows the
// first card, 1 the last), and lets the player drag the row or turn the mouse wheel.
class LevelListScroller : public engine::Component, public engine::IDragHandler {
 public:
  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::RectTransform> viewport;
  engine::Ref<engine::RectTransform> content;
  // Canvas units per wheel step.
  float wheelStep = 120.0f;

  void Update() override;
  // After every Update, so a value set this frame is what gets drawn.
  void LateUpdate() override;
  void OnDrag(engine::PointerEventData& e) override;

  // How far the row can move: content width beyond the viewport, never negative.
  float overflow() const;

 private:
  void nudge(float units);
};

}  // namespace rr
