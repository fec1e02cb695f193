/*
 * Translates between the 0..1 value, the handle's anchors and the pointer's place on the bar.
 * UpdateHandle turns the value into anchors, and pointerFraction measures the pointer in the same
 * direction of travel. A press on the handle stores where it was grabbed, and later drags subtract
 * that offset; a press elsewhere moves the handle at once. LateUpdate repeats UpdateHandle, so
 * direct changes to size or direction show as well.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/transform_matrix.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Scrollbar::clampValue(float v) const {
  if (!std::isfinite(v)) v = 0.0f;
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 0.5.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  return v;
}

void Scrollbar::setValue(float v) {
  v = clampValue(v);
  // Compared after snapping, so a drag within one step stays silent.
  if (v == value_) return;
  value_ = v;
  UpdateHandle();
  onValueChanged.Invoke(v);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = clampValue(v);
  UpdateHandle();
}

RectTransform* Scrollbar::handle() const {
  RectTransform* h = handleRect.get();
  if (h && h->transform()->IsChildOf(transform()) && h->gameObject() != gameObject()) return h;
  // A copied scrollbar still names the original's handle; find its own.
  if (Transform* t = transform()->Find("Sliding Area/Handle"))
    return t->gameObject()->GetComponent<RectTransform>();
  if (Transform* t = transform()->Find("Handle"))
    return t->gameObject()->GetComponent<RectTransform>();
  return nullptr;
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handle();
  if (!h) return;
  float s = size < 0 ? 0 : (size > 1 ? 1 : size);
  // The handle travels over what its size leaves free: value 0.25 with size 0.2 spans 0.2 to 0.4,
  // mirrored to 0.6 to 0.8 when reversed.
  float lo = value_ * (1 - s), hi = lo + s;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (reversed) {
    float l = 1 - hi;
    hi = 1 - lo;
    lo = l;
  }
  if (direction == Direction::LeftToRight || direction == Direction::RightToLeft) {
    h->anchorMin = {lo, 0};
    h->anchorMax = {hi, 1};
  } else {
    h->anchorMin = {0, lo};
    h->anchorMax = {1, hi};
  }
}

bool Scrollbar::pointerFraction(Vector2 screen, float& t) const {
  RectTransform* h = handle();
  const Transform* areaT = h && h->transform()->parent() ? h->transform()->parent() : transform();
  const RectTransform* area = areaT->gameObject()->GetComponent<RectTransform>();
  if (!area) return false;
  area->syncChain();
  // Along the area's own axis as drawn: the depth scale plays no part, and a page's scale
  // animation leaves it at zero.
  Matrix4x4 m = LocalToWorldMatrix(areaT);
  Rect r = area->rect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  Vector3 from = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  Vector3 to = m.MultiplyPoint3x4(horizontal ? Vector3(r.xMax(), r.yMin(), 0)
                                             : Vector3(r.xMin(), r.yMax(), 0));
  float ax = to.x - from.x, ay = to.y - from.y;
  float length2 = ax * ax + ay * ay;
  if (!(length2 > 1e-6f)) return false;  // hidden: zero scale, or no length
  // Projects the pointer onto the bar's axis, which also works for a turned bar. The result may
  // lie outside 0..1; setValue clamps what is derived from it.
  t = ((screen.x - from.x) * ax + (screen.y - from.y) * ay) / length2;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  float t;
  if (!pointerFraction(e.position, t)) return;
  float s = size < 0 ? 0 : (size > 1 ? 1 : size);
  float lo = value_ * (1 - s);
  if (t >= lo && t <= lo + s) {
    grabOffset_ = t - (lo + s * 0.5f);  // keep the handle where it was grabbed
    return;
  }
  grabOffset_ = 0;
  // Centres the handle on the pointer: t = 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A full-length
  // handle has no travel to divide by.
  setValue(s < 1 ? (t - s * 0.5f) / (1 - s) : 0.0f);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  float t;
  if (!pointerFraction(e.position, t)) return;
  float s = size < 0 ? 0 : (size > 1 ? 1 : size);
  setValue(s < 1 ? (t - grabOffset_ - s * 0.5f) / (1 - s) : 0.0f);
}

void Scrollbar::LateUpdate() {
  Selectable::LateUpdate();
  UpdateHandle();
}

}  // namespace engine
