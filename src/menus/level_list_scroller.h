#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/focus_scroller.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class Button;
class RectTransform;
class Scrollbar;
}  // namespace engine

namespace rr {

// A row of level cards in a window that follows a scroll bar. The window shows an odd
// number of whole cards, as many as the screen's width leaves room for, and the row has
// room at both ends so that the bar's value (n - 0.5) / count puts card n in the middle:
// 0 and 1 are the two ends. The row can be dragged and turned with the wheel; once let
// go it settles with a card in the middle, and the keyboard's focus brings its card there.
class LevelListScroller : public engine::FocusScroller, public engine::IDragHandler {
 public:
  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::RectTransform> viewport;
  engine::Ref<engine::RectTransform> content;
  // The framed window around the viewport, sized with it; the bar under it follows.
  engine::Ref<engine::RectTransform> frame;
  engine::Ref<engine::RectTransform> bar;
  std::vector<engine::Ref<engine::RectTransform>> cards;
  float cardWidth = 186.0f;
  float gap = 22.0f;
  float inset = 14.0f;     // viewport to frame, each side
  float sideRoom = 40.0f;  // frame to the screen's edge, at least, each side
  float wheelStep = 120.0f;
  float settleAfter = 0.25f;  // seconds the row rests before it settles
  float glideSpeed = 10.0f;   // how fast it glides to a card, per second

  void Update() override;
  // After every Update, so a value set this frame is what gets drawn.
  void LateUpdate() override;
  void OnDrag(engine::PointerEventData& e) override;

  bool Holds(const engine::Button* b) const override;
  void Reveal(const engine::Button* b) override;

  // How far the row can move: content width beyond the viewport, never negative.
  float overflow() const;
  // The bar's value that puts card i (from 0) in the middle of the window.
  float valueFor(int i) const;
  int visibleCards() const { return visible_; }

 private:
  void layOut();
  void nudge(float units);
  void glide();
  float laidFor_ = -1.0f;
  int visible_ = 0;
  float lastValue_ = -1.0f;
  float restingFor_ = 0.0f;
  float target_ = -1.0f;
  bool userMoved_ = false;
};

}  // namespace rr
