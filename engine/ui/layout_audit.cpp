/*
 * Collects the texts and selectable controls being drawn and reports the ones that overlap, leave
 * the screen or outgrow their box. Check first walks the graphics, noting candidates, solid images
 * and the last full-screen backdrop, and takes the visiting order as the drawing order. It then
 * drops the candidates that are hidden, which can't be decided during the walk because whatever
 * covers an element comes later. What remains is tested against the screen, pair by pair, and
 * against the extras.
 */
#include "engine/ui/layout_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/floats_above.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Rounding and anti-aliased edges: a pixel or two of touching is not an overlap.
constexpr float kTolerance = 2.0f;

// Rectangles are in screen pixels, already cut to the clip area. The same type serves for the
// solid images, which fill in only obj, rect and order.
struct Element {
  GameObject* obj = nullptr;
  Rect rect;
  bool text = false;
  int order = 0;
  std::string misfit;                    // a text too big for its box: what it needs
  const GameObject* floating = nullptr;  // the FloatsAbove branch it belongs to
};

// Returns the nearest object, starting with obj itself, that has an enabled FloatsAbove, or null.
// Elements of one branch get the same pointer, so they are checked against each other as usual.
const GameObject* floatingBranch(const GameObject* obj) {
  for (const Transform* t = obj->transform(); t; t = t->parent())
    if (auto* f = t->gameObject()->GetComponent<FloatsAbove>(); f && f->enabled())
      return t->gameObject();
  return nullptr;
}

// Takes the extremes of all four corners because a turned or mirrored rectangle no longer has its
// minimum at the first one. A 100x100 square turned by 45 degrees gives a box about 141 wide.
Rect bounds(const Matrix4x4& m, const Rect& r) {
  Vector3 c[4] = {
      m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
      m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Where the letters are: the text's own extent placed in its box by its alignment.
Rect inkRect(const Text& t, const Rect& box) {
  // Wrapped text counts as no wider than its box; overflowing text keeps its full width and may
  // reach past it.
  float w =
      std::min(t.preferredWidth(),
               t.horizontalOverflow == HorizontalWrapMode::Wrap ? box.width : t.preferredWidth());
  float h = t.preferredHeight();
  // The alignment value is read as row * 3 + column, from the top left: 5 gives row 1, column 2,
  // the middle of the right side.
  int a = static_cast<int>(t.alignment);
  int col = a % 3, row = a / 3;
  float x = col == 0 ? box.x : col == 1 ? box.center().x - w * 0.5f : box.xMax() - w;
  float y = row == 0 ? box.yMax() - h : row == 1 ? box.center().y - h * 0.5f : box.y;
  return {x, y, w, h};
}

std::string pathOf(const GameObject* obj) {
  std::string p = obj->name;
  for (const Transform* t = obj->transform()->parent(); t; t = t->parent())
    p = t->gameObject()->name + "/" + p;
  return p;
}

// Measures y down from the top of the screen, unlike the rectangles themselves: on a screen 1080
// high, a top edge at 1000 prints as 80.
std::string describe(const Rect& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f %.0f %.0f %.0f)", r.x,
                static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height);
  return buf;
}

// Also true when both are the same object.
bool isAncestor(const GameObject* a, const GameObject* b) {
  for (const Transform* t = b->transform(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

float drawnAlpha(const UiSystem::Visit& v) {
  return v.graphic->color.a * v.graphic->currentTint().a * v.alpha;
}

}  // namespace

std::vector<std::string> LayoutAudit::Check(const std::vector<Extra>& extras) {
  std::vector<Element> elements;
  std::vector<Element> opaque;  // solid images, which hide what was drawn before them
  std::vector<std::string> problems;
  std::set<const GameObject*> seen;
  const Rect screen(0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height()));
  // With -1, no element is dropped when there is no backdrop, since the orders start at 1.
  int order = 0, coveredBefore = -1;
  UiSystem::ForEachGraphic([&](const UiSystem::Visit& v) {
    ++order;
    Graphic* g = v.graphic;
    GameObject* obj = g->gameObject();
    RectTransform* rt = g->rectTransform();
    if (!rt || drawnAlpha(v) < 0.05f) return;
    Rect local = rt->rect();
    Rect onScreen = bounds(*v.world, local);
    // A backdrop over the whole screen that takes the pointer: a pop-up is open.
    if (g->raycastTarget && v.blocksRaycasts && dynamic_cast<Image*>(g) && onScreen.xMin() <= 1 &&
        onScreen.yMin() <= 1 && onScreen.xMax() >= screen.xMax() - 1 &&
        onScreen.yMax() >= screen.yMax() - 1) {
      // A later backdrop overrides an earlier one, so only what is drawn after the last counts.
      // The backdrop itself is not recorded as an element.
      coveredBefore = order;
      return;
    }
    // Recorded before the checks below can return, because a plain panel hides things without
    // being a control.
    if (dynamic_cast<Image*>(g) && drawnAlpha(v) >= 0.99f) {
      Element o;
      o.obj = obj;
      o.rect = v.clipped ? onScreen.Intersect(v.clip) : onScreen;
      o.order = order;
      opaque.push_back(o);
    }
    Element e;
    e.obj = obj;
    e.order = order;
    e.floating = floatingBranch(obj);
    if (auto* t = dynamic_cast<Text*>(g)) {
      if (t->text.find_first_not_of(" \n") == std::string::npos) return;
      float fitW = t->preferredWidth(), fitH = t->preferredHeight();
      // Compared in local units, so scaling plays no part. Wrapped text is judged by height alone.
      // The message is only stored here and is reported if the element survives the filtering.
      if ((t->horizontalOverflow == HorizontalWrapMode::Overflow && fitW > local.width + 1) ||
          fitH > local.height + 2)
        e.misfit = "text does not fit: " + pathOf(obj) + " \"" + t->text + "\" needs " +
                   std::to_string(static_cast<int>(std::ceil(fitW))) + "x" +
                   std::to_string(static_cast<int>(std::ceil(fitH))) + " in " +
                   std::to_string(static_cast<int>(local.width)) + "x" +
                   std::to_string(static_cast<int>(local.height));
      e.text = true;
      e.rect = bounds(*v.world, inkRect(*t, local));
    } else {
      auto* s = obj->GetComponent<Selectable>();
      // An object is entered once even if several of its graphics are visited.
      if (!s || !s->enabled() || !seen.insert(obj).second) return;
      e.rect = onScreen;
    }
    if (v.clipped) {
      Rect c = e.rect.Intersect(v.clip);
      // Something scrolled out to its last two pixels is left out; otherwise only the visible part
      // is judged.
      if (c.width <= kTolerance || c.height <= kTolerance) return;
      e.rect = c;
    }
    elements.push_back(e);
  });
  std::erase_if(elements, [&](const Element& e) {
    if (e.order < coveredBefore) return true;
    // Wholly off the screen: put away (a page slid out), not cut off.
    if (!e.rect.Overlaps(screen)) return true;
    // Wholly under a solid panel drawn after it (a padlock over a card): out of sight.
    for (const Element& o : opaque)
      if (o.order > e.order && o.rect.xMin() <= e.rect.xMin() + 0.5f &&
          o.rect.yMin() <= e.rect.yMin() + 0.5f && o.rect.xMax() >= e.rect.xMax() - 0.5f &&
          o.rect.yMax() >= e.rect.yMax() - 0.5f)
        return true;
    return false;
  });

  for (const Element& e : elements) {
    if (!e.misfit.empty()) problems.push_back(e.misfit);
    Rect in = e.rect.Intersect(screen);
    // A button 100 wide with 10 pixels past the edge keeps 90, less than the 98 required, and is
    // reported.
    if (in.width < e.rect.width - kTolerance || in.height < e.rect.height - kTolerance)
      problems.push_back("off the screen: " + pathOf(e.obj) + " " + describe(e.rect));
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& a = elements[i];
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const Element& b = elements[j];
      // A label on its button, or a control inside another, is meant to overlap.
      if (isAncestor(a.obj, b.obj) || isAncestor(b.obj, a.obj)) continue;
      // Something floating over the screen may cover its texts, not its buttons.
      if (a.floating != b.floating && ((a.floating && b.text) || (b.floating && a.text))) continue;
      Rect both = a.rect.Intersect(b.rect);
      // Both sides must exceed the tolerance: a shared strip 50 wide and 1 high is mere touching.
      if (both.width > kTolerance && both.height > kTolerance)
        problems.push_back("overlap: " + pathOf(a.obj) + " " + describe(a.rect) + " and " +
                           pathOf(b.obj) + " " + describe(b.rect));
    }
    // No exemption applies here: floating elements must keep clear of the extras too.
    for (const Extra& x : extras) {
      Rect both = a.rect.Intersect(x.screenRect);
      if (both.width > kTolerance && both.height > kTolerance)
        problems.push_back("overlap: " + pathOf(a.obj) + " " + describe(a.rect) + " and the " +
                           x.name + " " + describe(x.screenRect));
    }
  }
  return problems;
}

}  // namespace engine
