#include "src/menus/level_list_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace rr {

float LevelListScroller::overflow() const {
  if (!viewport || !content) return 0.0f;
  return std::max(0.0f, content->rect().width - viewport->rect().width);
}

float LevelListScroller::valueFor(int i) const {
  int n = std::max(static_cast<int>(cards.size()), 1);
  return std::clamp((static_cast<float>(i) + 0.5f) / static_cast<float>(n), 0.0f, 1.0f);
}

void LevelListScroller::layOut() {
  if (!viewport || !content || !frame) return;
  engine::Canvas* canvas = viewport->canvas();
  float width = canvas ? canvas->size().x : 1280.0f;
  if (width == laidFor_) return;
  laidFor_ = width;
  const float step = cardWidth + gap;
  int n = static_cast<int>(cards.size());
  // As many whole cards as the width leaves room for, an odd number so one sits in the
  // middle with as many on either side.
  float room = width - 2.0f * (sideRoom + inset);
  int fit = std::max(1, static_cast<int>((room + gap) / step));
  if (fit % 2 == 0) --fit;
  visible_ = std::min(fit, std::max(n, 1));
  float window = static_cast<float>(visible_) * step;  // half a gap at either side
  frame->sizeDelta = {window + 2.0f * inset, frame->sizeDelta.y};
  if (bar) bar->sizeDelta = {std::max(window - 140.0f, 200.0f), bar->sizeDelta.y};
  // The row: a window's width beyond the cards' span of n steps, so that value
  // (i + 0.5) / n puts card i in the middle.
  float ends = (window + gap) * 0.5f;
  content->sizeDelta = {window + step * static_cast<float>(n), content->sizeDelta.y};
  for (int i = 0; i < n; ++i)
    if (cards[static_cast<size_t>(i)])
      cards[static_cast<size_t>(i)]->setAnchoredPosition(
          {ends + static_cast<float>(i) * step,
           cards[static_cast<size_t>(i)]->anchoredPosition().y});
  if (scrollbar) scrollbar->size = window / content->sizeDelta.x;
}

void LevelListScroller::nudge(float units) {
  float over = overflow();
  if (!scrollbar || over <= 0.0f) return;
  target_ = -1.0f;
  userMoved_ = true;
  scrollbar->setValue(scrollbar->value() + units / over);
}

bool LevelListScroller::Holds(const engine::Button* b) const {
  if (!b || !content) return false;
  for (const auto& c : cards)
    if (c && c->gameObject() == b->gameObject()) return true;
  return false;
}

void LevelListScroller::Reveal(const engine::Button* b) {
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] && b && cards[i]->gameObject() == b->gameObject())
      target_ = valueFor(static_cast<int>(i)), userMoved_ = true;
}

void LevelListScroller::Update() {
  // The wheel scrolls the list only while the pointer is over it.
  engine::Vector2 wheel = engine::Input::mouseScrollDelta();
  if ((wheel.x == 0 && wheel.y == 0) || !viewport) return;
  if (!viewport->screenRect().Contains(
          engine::Vector2(engine::Input::mousePosition().x, engine::Input::mousePosition().y)))
    return;
  // Vertical wheel is subtracted, so y = -1 moves 120 units towards the last card at the default
  // step.
  nudge((wheel.x - wheel.y) * wheelStep);
}

// Towards the card asked for, or once the row has rested a moment between two cards,
// towards the nearer of them.
void LevelListScroller::glide() {
  if (!scrollbar || cards.empty()) return;
  float v = scrollbar->value();
  // Only what the player moved settles: the page's own opening value stays as it is.
  bool held = scrollbar->isPointerDown() || engine::Input::GetMouseButton(0);
  userMoved_ = userMoved_ || scrollbar->isPointerDown();
  if (v != lastValue_) restingFor_ = 0.0f;
  restingFor_ += engine::Time::unscaledDeltaTime;
  if (userMoved_ && target_ < 0.0f && !held && restingFor_ >= settleAfter) {
    float n = static_cast<float>(cards.size());
    float nearest = (std::round(v * n - 0.5f) + 0.5f) / n;
    nearest = std::clamp(nearest, valueFor(0), valueFor(static_cast<int>(cards.size()) - 1));
    if (std::fabs(nearest - v) > 1e-4f)
      target_ = nearest;
    else
      userMoved_ = false;
  }
  if (target_ >= 0.0f) {
    float k = 1.0f - std::exp(-glideSpeed * engine::Time::unscaledDeltaTime);
    float next = v + (target_ - v) * k;
    if (std::fabs(target_ - next) * overflow() < 0.5f) next = target_, target_ = -1.0f;
    scrollbar->setValue(next);
  }
  lastValue_ = scrollbar->value();
}

void LevelListScroller::LateUpdate() {
  if (!content || !scrollbar) return;
  layOut();
  glide();
  engine::Vector2 p = content->anchoredPosition();
  p.x = -scrollbar->value() * overflow();
  content->setAnchoredPosition(p);
}

void LevelListScroller::OnDrag(engine::PointerEventData& e) {
  float scale = 1.0f;
  if (viewport && viewport->canvas()) scale = viewport->canvas()->scaleFactor();
  if (scale <= 0.0f) return;
  // Screen pixels become canvas units, and dragging left moves towards the last card: -30 pixels
  // at scale 1.5 nudge by +20.
  nudge(-e.delta.x / scale);
}

}  // namespace rr
