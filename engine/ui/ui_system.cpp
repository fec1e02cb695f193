/*
 * Turns canvases into screen triangles through one recursive walk of the transform tree.
 * ForEachGraphic sorts the root canvases and gives each a Walker, which carries the matrix, group
 * alpha, raycast flag and clip rectangle downwards and calls back for the graphics it finds
 * visible. BuildOverlay passes such a callback to fill the draw list; Contains tests a point
 * against the same Visit data, so both use one placement and clip. A Visit points to a matrix on
 * the walker's stack and must not be kept once the callback returns.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_registry.h"
#include "engine/render/transform_matrix.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiSystem& UiSystem::instance() {
  static UiSystem s;
  return s;
}

void UiSystem::EnsureRegistered() {
  World::AddModule(&instance());
  EnsureRendererRegistered();
  Renderer::instance().AddOverlaySource(&instance(), 0);
  FocusNavigator::EnsureRegistered();
}

void UiSystem::OnReset() {
  EventSystem::Reset();
}

namespace {

// Area scale of the element on screen; zero for hidden (zero-scale) elements.
float areaScale(const Matrix4x4& m) {
  // The absolute determinant of the x/y part: scale 2 by 3 gives 6, and so does -2 by 3, so
  // mirrored elements still count as visible.
  return std::fabs(m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0));
}

struct Walker {
  explicit Walker(const std::function<void(const UiSystem::Visit&)>& f) : fn(f) {}
  const std::function<void(const UiSystem::Visit&)>& fn;
  int sortingOrder = 0;
  int depth = 0;
  Rect rootRect;  // the canvas, should it have no RectTransform yet
  std::vector<Graphic*> graphics;

  // Alpha, blocks, clipped and clip are passed by value, so what a group or mask changes here
  // reaches this object and its descendants but not its siblings. An inactive object ends the walk
  // of its whole branch.
  void walk(Transform* t, const Matrix4x4& parentM, const Rect& parentRect, bool isRoot,
            float alpha, bool blocks, bool clipped, Rect clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    size_t firstGraphic = graphics.size();
    for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (auto* r = dynamic_cast<RectTransform*>(comp))
        rt = r;
      else if (auto* g = dynamic_cast<CanvasGroup*>(comp))
        group = g->enabled() ? g : group;
      else if (auto* m = dynamic_cast<RectMask2D*>(comp))
        mask = mask || m->enabled();
      else if (auto* gr = dynamic_cast<Graphic*>(comp); gr && gr->enabled())
        graphics.push_back(gr);
    }
    // Layout comes first, as the matrix and rectangle read below must belong to the present parent
    // rectangle. The root is left out because ForEachGraphic has already called updateTransform on
    // its canvas.
    if (rt && !isRoot) rt->syncWithParent(parentRect);
    Matrix4x4 m = parentM * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (group) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25, while an inner group with
      // ignoreParentGroups starts again from 1 and gives 0.5.
      alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
      blocks = (group->ignoreParentGroups ? true : blocks) && group->blocksRaycasts;
    }
    Rect local = rt ? rt->rect() : (isRoot ? rootRect : Rect());
    bool visible = areaScale(m) > 1e-12f;
    if (mask && rt) {
      Rect r = screenBounds(m, local);
      // A clip is an upright rectangle, so a rotated mask clips to its bounds. An outer mask can
      // only narrow it, and it also applies to the mask object's own graphics, visited below.
      clip = clipped ? clip.Intersect(r) : r;
      clipped = true;
    }
    std::vector<Graphic*> mine(graphics.begin() + firstGraphic, graphics.end());
    graphics.resize(firstGraphic);
    if (visible && rt) {
      for (Graphic* g : mine) {
        // depth advances only for graphics passed on, and a parent's come before its children's,
        // so higher numbers are drawn later within the canvas.
        UiSystem::Visit v{g, &m, alpha, blocks, clipped, clip, sortingOrder, depth++};
        fn(v);
      }
    }
    // Children may be added or removed by what fn does; walk a snapshot.
    std::vector<Ref<Transform>> kids;
    kids.reserve(t->children().size());
    for (Transform* ch : t->children()) kids.emplace_back(ch);
    for (const Ref<Transform>& ch : kids)
      if (ch) walk(ch.get(), m, local, false, alpha, blocks, clipped, clip);
  }

  static Rect screenBounds(const Matrix4x4& m, const Rect& r) {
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
};

}  // namespace

void UiSystem::ForEachGraphic(const std::function<void(const Visit&)>& fn) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::all()) {
    // Canvases inside another canvas are laid out as part of it.
    Transform* p = c->transform()->parent();
    bool nested = false;
    for (; p; p = p->parent())
      if (p->gameObject()->GetComponent<Canvas>()) nested = true;
    if (!nested) canvases.push_back(c);
  }
  // Lower orders are drawn first, thus underneath; the stable sort keeps canvases of equal order
  // in the sequence of Canvas::all().
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<Ref<Canvas>> refs(canvases.begin(), canvases.end());
  for (const Ref<Canvas>& c : refs) {
    if (!c || !c->isActiveAndEnabled()) continue;
    c->updateTransform();
    Transform* t = c->transform();
    Matrix4x4 parentM = t->parent() ? LocalToWorldMatrix(t->parent()) : Matrix4x4::identity();
    Walker w(fn);
    w.sortingOrder = c->sortingOrder;
    Vector2 size = c->size();
    w.rootRect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    w.walk(t, parentM, Rect(), true, 1.0f, true, false, Rect());
  }
}

bool UiSystem::Contains(const Visit& v, Vector2 p) {
  if (v.clipped && !v.clip.Contains(p)) return false;
  RectTransform* rt = v.graphic->rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  const Matrix4x4& m = *v.world;
  Vector3 c[4] = {
      m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
      m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
  // Inside a convex quad: on the same side of all four edges (either winding).
  float area = 0;
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    Vector3 a = c[i], b = c[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
    // The sign tells on which side of edge ab the point lies. A point exactly on an edge gives 0
    // and sets neither flag, so borders count as inside.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
  }
  // area holds twice the signed area. The test is negated so that a NaN is refused as well.
  if (!(std::fabs(area) > 1e-6f)) return false;  // no area: no hits
  return !(pos && neg);
}

bool UiSystem::GroupsAllowInteraction(const GameObject* obj) {
  std::vector<CanvasGroup*> groups;
  CollectGroups(obj, groups);
  return GroupsAllow(groups);
}

void UiSystem::CollectGroups(const GameObject* obj, std::vector<CanvasGroup*>& out) {
  out.clear();
  for (const Transform* t = obj->transform(); t; t = t->parent())
    if (CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>()) out.push_back(g);
}

bool UiSystem::GroupsAllow(const std::vector<CanvasGroup*>& groups) {
  for (CanvasGroup* g : groups) {
    if (!g->enabled()) continue;
    // Checked before ignoreParentGroups, so a group that forbids interaction and also ignores its
    // parents still forbids it. The flags are read at this moment, so a kept list follows later
    // changes to them.
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

void UiSystem::BuildOverlay(UiDrawList& out, int, int) {
  VertexHelper vh;
  std::vector<UiVertex> verts;
  ForEachGraphic([&](const Visit& v) {
    if (v.alpha <= 0.0f) return;
    Graphic* g = v.graphic;
    const Matrix4x4& m = *v.world;
    // Pixels per local unit, set before BuildMesh so the graphic has it while building. Uneven
    // scales are averaged geometrically: 2 by 8 has area 16 and gives 4.
    g->setPixelScale(std::sqrt(areaScale(m)));
    g->BuildMesh(vh);
    if (vh.indices.empty()) return;
    Color tint = g->currentTint();
    tint.a *= v.alpha;
    verts.resize(vh.vertices.size());
    bool anyVisible = false;
    for (size_t i = 0; i < vh.vertices.size(); ++i) {
      const UIVertex& s = vh.vertices[i];
      Vector3 p = m.MultiplyPoint3x4(s.position);
      Color c = s.color * tint;
      anyVisible = anyVisible || c.a > 0.0f;
      verts[i] = {p.x, p.y, s.uv.x, s.uv.y, PackColor(c)};
    }
    if (!anyVisible) return;
    out.Add(verts.data(), verts.size(), vh.indices.data(), vh.indices.size(), g->mainTexture(),
            v.clipped ? &v.clip : nullptr);
  });
}

}  // namespace engine
