/*
 * Computes UI rectangles from anchors and keeps them in step with the Transforms. Sizes are
 * derived on request by walking up to the root, with no cached result. Positions run both ways:
 * syncWithParent compares the Transform with the local position it last recorded, adopts an
 * outside move as the new anchored position, and otherwise writes the layout's position back.
 * World and screen queries first sync the chain of ancestors, because the matrix is built from the
 * Transforms.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/transform_matrix.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

const RectTransform* parentRectTransform(const RectTransform* rt) {
  Transform* p = rt->transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect canvasRect(const Canvas* c) {
  Vector2 s = c->size();
  // The origin is the middle of the canvas: a size of 1920 by 1080 starts at (-960, -540).
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// The canvas an element sits directly in when that canvas has no RectTransform of its
// own yet (its Awake adds one; scene builders lay out children before that).
const Canvas* bareCanvasParent(const RectTransform* rt) {
  Transform* p = rt->transform()->parent();
  if (!p || p->gameObject()->GetComponent<RectTransform>()) return nullptr;
  return p->gameObject()->GetComponent<Canvas>();
}

bool hasLayoutParent(const RectTransform* rt) {
  return parentRectTransform(rt) || bareCanvasParent(rt);
}
}  // namespace

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = parentRectTransform(this)) return p->rect();
  if (const Canvas* c = bareCanvasParent(this)) return canvasRect(c);
  return {};
}

Rect RectTransform::rect() const {
  bool inParent = hasLayoutParent(this);
  // A canvas without a layout parent takes the canvas size and ignores its own anchors and
  // sizeDelta.
  if (!inParent)
    if (const Canvas* c = gameObject()->GetComponent<Canvas>()) return canvasRect(c);
  Vector2 ps = inParent ? parentRect().size() : Vector2();
  // In a parent 400 wide, anchors 0 to 1 with a sizeDelta of -20 give a width of 380; a pivot of
  // 0.5 then puts the left edge at -190.
  Vector2 size{(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x,
               (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::syncWithParent(const Rect& pr) const {
  Transform* t = transform();
  if (!hasLayoutParent(this)) {
    // A root: the canvas places it, or nothing does.
    if (!gameObject()->GetComponent<Canvas>()) {
      Vector3 lp = t->localPosition();
      anchored_ = {lp.x, lp.y};
    }
    return;
  }
  // The anchor reference point, in the parent's local units: for a parent from -200 to 200 and
  // both anchors at 0, x is -200, and an anchored x of 30 gives a local x of -170.
  Vector2 ref(pr.x + lerp(anchorMin.x, anchorMax.x, pivot.x) * pr.width,
              pr.y + lerp(anchorMin.y, anchorMax.y, pivot.y) * pr.height);
  Vector3 lp = t->localPosition();
  // Before the first sync, any non-zero position counts as a move. After a parent resize the
  // Transform still matches the recorded value, so the anchored position is kept and the local one
  // follows the new reference point.
  if (synced_ ? (lp.x != lastLocal_.x || lp.y != lastLocal_.y) : (lp.x != 0 || lp.y != 0)) {
    // Someone moved the Transform (a tween, a script): that is the new position.
    anchored_ = {lp.x - ref.x, lp.y - ref.y};
  }
  Vector2 want = ref + anchored_;
  if (lp.x != want.x || lp.y != want.y) t->setLocalPosition({want.x, want.y, lp.z});
  lastLocal_ = want;
  synced_ = true;
}

void RectTransform::syncChain() const {
  std::vector<const RectTransform*> chain;
  // Stops at the first ancestor without a RectTransform, so a plain object in between cuts the
  // chain.
  for (const RectTransform* r = this; r; r = parentRectTransform(r)) chain.push_back(r);
  std::reverse(chain.begin(), chain.end());
  // The canvas goes first, since the rectangles below it are measured from its size.
  if (Canvas* c = chain.front()->gameObject()->GetComponent<Canvas>())
    c->updateTransform();
  else if (const Canvas* bare = bareCanvasParent(chain.front()))
    const_cast<Canvas*>(bare)->updateTransform();
  for (const RectTransform* r : chain) r->syncWithParent(r->parentRect());
}

Vector2 RectTransform::anchoredPosition() const {
  // Picks up a Transform moved since the last sync before answering.
  syncWithParent(parentRect());
  return anchored_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  Vector3 lp = transform()->localPosition();
  anchored_ = p;
  // Marks the present Transform position as already seen; otherwise the sync below would take it
  // for an outside move and overwrite the new value.
  lastLocal_ = {lp.x, lp.y};
  synced_ = true;
  if (!hasLayoutParent(this)) {
    if (!gameObject()->GetComponent<Canvas>()) transform()->setLocalPosition({p.x, p.y, lp.z});
    return;
  }
  syncWithParent(parentRect());
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  // Moving the pivot point by this share keeps the upper-right corner in place. With size 100,
  // pivot 0.5 and anchored 0, changing the offset from -50 to -70 gives size 120 and anchored -10,
  // and the other corner stays at 50.
  setAnchoredPosition(anchoredPosition() + Vector2(d.x * (1 - pivot.x), d.y * (1 - pivot.y)));
}

void RectTransform::setOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  // The mirror case: the pivot's share of the growth goes into the position, so the lower-left
  // corner stays.
  setAnchoredPosition(anchoredPosition() + Vector2(d.x * pivot.x, d.y * pivot.y));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Vector2 ps = parentRect().size();
  // Solves the size formula of rect() for sizeDelta: 250 wide in a 400 wide parent with anchors 0
  // to 0.5 needs 250 - 200 = 50. If the anchors differ, a later parent resize changes the size
  // again.
  if (axis == RectAxis::Horizontal)
    sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::StretchToParent(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  setAnchoredPosition({0, 0});
  // The position is zeroed before the offsets are set; an inset of 10 ends with a sizeDelta of -20
  // on both axes.
  setOffsetMin({inset, inset});
  setOffsetMax({-inset, -inset});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  syncChain();
  Matrix4x4 m = LocalToWorldMatrix(transform());
  Rect r = rect();
  corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation or a negative scale can put any corner outermost, so all four are compared; a turned
  // element yields its enclosing upright box.
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the root, so the outermost canvas wins over nested ones.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
