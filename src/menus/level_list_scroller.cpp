/*
 * Keeps the scroll bar's value as the only scroll position. Wheel and drag turn a distance into a
 * change of that value through nudge, and LateUpdate places the row from it, so moving the bar
 * itself works the same way.
 */
#include "src/menus/level_list_scroller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace rr {

float LevelListScroller::overflow() const {
  if (!viewport || !content) return 0.0f;
  return std::max(0.0f, content->rect().width - viewport->rect().width);
}

void LevelListScroller::nudge(float units) {
  float over = overflow();
  if (!scrollbar || over <= 0.0f) return;
  // Turns units into a share of the travel: 120 units with an overflow of 500 add 0.24.
  scrollbar->setValue(scrollbar->value() + units / over);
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

void LevelListScroller::LateUpdate() {
  if (!content || !scrollbar) return;
  engine::Vector2 p = content->anchoredPosition();
  // The row moves left as the value grows: 0.5 with an overflow of 500 gives -250.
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
