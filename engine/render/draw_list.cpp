#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

uint32_t PackColor(Color c) {
  auto b = [](float v) -> uint32_t {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
  };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiDrawList::clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  pending_.clear();
  frozen_ = 0;
}

namespace {
uint32_t multiplyColours(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t x = (a >> shift) & 0xffu, y = (b >> shift) & 0xffu;
    out |= ((x * y + 127) / 255) << shift;
  }
  return out;
}
}  // namespace

namespace {
Rect boxOf(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  return Rect::MinMaxRect(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                          std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
}

// Which corners of the box the triangle's points sit on (bits 0..3), or 0 if one does not.
int cornersOf(const Rect& r, const UiVertex* const (&p)[3]) {
  int mask = 0;
  for (const UiVertex* v : p) {
    bool left = v->x == r.xMin(), right = v->x == r.xMax();
    bool bottom = v->y == r.yMin(), top = v->y == r.yMax();
    if (!(left || right) || !(bottom || top)) return 0;
    mask |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
  }
  return mask;
}
}  // namespace

void UiDrawList::findHiddenFlatParts(const UiVertex* verts, size_t vertCount, const uint32_t* idx,
                                     size_t idxCount, const UniformRegions& flat, bool repeat) {
  hidden_.clear();
  // A graphic and its drop shadow come as a few dozen quads; more is not a panel.
  if (idxCount / 6 > 64) return;
  struct Quad {
    size_t firstTriangle;
    Rect r;
    uint32_t colour;  // when every corner has the same
    bool uniform, opaque;
    float u0, v0, u1, v1;  // at the box's minimum and maximum corner
  };
  std::vector<Quad> quads;
  for (size_t i = 0; i + 5 < idxCount; i += 6) {
    const UiVertex* p[6];
    bool valid = true;
    for (int k = 0; k < 6; ++k) {
      valid = valid && idx[i + k] < vertCount;
      p[k] = valid ? &verts[idx[i + k]] : nullptr;
    }
    if (!valid) continue;
    Rect r = boxOf(*p[0], *p[1], *p[2]);
    if (!(r == boxOf(*p[3], *p[4], *p[5])) || !(r.width > 0) || !(r.height > 0)) continue;
    int c0 = cornersOf(r, {p[0], p[1], p[2]}), c1 = cornersOf(r, {p[3], p[4], p[5]});
    // Two triangles on three corners each, together on all four: the whole box.
    if (std::popcount(static_cast<unsigned>(c0)) != 3 ||
        std::popcount(static_cast<unsigned>(c1)) != 3 || (c0 | c1) != 0xf)
      continue;
    float u0 = p[0]->u, u1 = p[0]->u, v0 = p[0]->v, v1 = p[0]->v;
    for (const UiVertex* v : p) {
      u0 = std::min(u0, v->u), u1 = std::max(u1, v->u);
      v0 = std::min(v0, v->v), v1 = std::max(v1, v->v);
    }
    uint32_t texel = 0;
    if (!flat.UniformColour(u0, v0, u1, v1, repeat, texel)) continue;
    Quad q{i / 3, r, multiplyColours(p[0]->color, texel), true, true, 0, 0, 0, 0};
    for (const UiVertex* v : p) {
      uint32_t c = multiplyColours(v->color, texel);
      q.uniform = q.uniform && c == q.colour;
      q.opaque = q.opaque && (c >> 24) == 0xffu;
      if (v->x == r.xMin() && v->y == r.yMin()) q.u0 = v->u, q.v0 = v->v;
      if (v->x == r.xMax() && v->y == r.yMax()) q.u1 = v->u, q.v1 = v->v;
    }
    quads.push_back(q);
  }
  for (size_t a = 0; a < quads.size(); ++a) {
    const Quad& under = quads[a];
    if (!under.uniform) continue;
    for (size_t b = a + 1; b < quads.size(); ++b) {
      const Rect& over = quads[b].r;
      if (!quads[b].opaque || !under.r.Overlaps(over)) continue;
      // What the opaque quad drawn later leaves of this one: bands above and below it,
      // and beside it between them.
      const Rect& r = under.r;
      Hidden h;
      h.firstTriangle = under.firstTriangle;
      h.colour = under.colour;
      h.r = r;
      h.u0 = under.u0, h.v0 = under.v0, h.u1 = under.u1, h.v1 = under.v1;
      float y0 = std::max(r.yMin(), over.yMin()), y1 = std::min(r.yMax(), over.yMax());
      if (over.yMin() > r.yMin())
        h.rest[h.count++] = Rect::MinMaxRect(r.xMin(), r.yMin(), r.xMax(), y0);
      if (over.yMax() < r.yMax())
        h.rest[h.count++] = Rect::MinMaxRect(r.xMin(), y1, r.xMax(), r.yMax());
      if (over.xMin() > r.xMin())
        h.rest[h.count++] = Rect::MinMaxRect(r.xMin(), y0, over.xMin(), y1);
      if (over.xMax() < r.xMax())
        h.rest[h.count++] = Rect::MinMaxRect(over.xMax(), y0, r.xMax(), y1);
      hidden_.push_back(h);
      break;
    }
  }
}

void UiDrawList::Add(const UiVertex* verts, size_t vertCount, const uint32_t* idx, size_t idxCount,
                     const std::shared_ptr<Texture>& texture, const Rect* clip) {
  if (vertCount == 0 || idxCount == 0) return;
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // nothing shows
  const UniformRegions* flat = tex->uniformRegions();
  const bool repeat = tex->wrapMode == TextureWrapMode::Repeat;
  if (flat)
    findHiddenFlatParts(verts, vertCount, idx, idxCount, *flat, repeat);
  else
    hidden_.clear();
  size_t nextHidden = 0;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts, verts + vertCount);
  flatVertex_.assign(vertCount, UINT32_MAX);
  flatColour_.assign(vertCount, 0);
  for (size_t i = 0; i + 2 < idxCount; i += 3) {
    if (nextHidden < hidden_.size() && hidden_[nextHidden].firstTriangle * 3 == i) {
      // The quad's two triangles give way to what stays in sight of it.
      const Hidden& h = hidden_[nextHidden++];
      for (int k = 0; k < h.count; ++k) {
        const Rect& q = h.rest[k];
        if (!(q.width > 0) || !(q.height > 0)) continue;
        auto at = [&](float x, float y) {
          float tx = (x - h.r.xMin()) / h.r.width, ty = (y - h.r.yMin()) / h.r.height;
          return UiVertex{x, y, h.u0 + tx * (h.u1 - h.u0), h.v0 + ty * (h.v1 - h.v0), h.colour};
        };
        uint32_t b = static_cast<uint32_t>(vertices.size());
        vertices.push_back(at(q.xMin(), q.yMin()));
        vertices.push_back(at(q.xMin(), q.yMax()));
        vertices.push_back(at(q.xMax(), q.yMax()));
        vertices.push_back(at(q.xMax(), q.yMin()));
        const uint32_t t0[3] = {b, b + 1, b + 2}, t1[3] = {b, b + 2, b + 3};
        place(t0, false, tex, clip, q);
        place(t1, false, tex, clip, q);
      }
      i += 3;  // the quad's second triangle
      continue;
    }
    if (idx[i] >= vertCount || idx[i + 1] >= vertCount || idx[i + 2] >= vertCount) continue;
    const UiVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
    Rect box = boxOf(a, b, c);
    uint32_t colour = 0;
    bool sampled =
        !flat ||
        !flat->UniformColour(std::min({a.u, b.u, c.u}), std::min({a.v, b.v, c.v}),
                             std::max({a.u, b.u, c.u}), std::max({a.v, b.v, c.v}), repeat, colour);
    uint32_t tri[3];
    for (int k = 0; k < 3; ++k) {
      uint32_t v = idx[i + k];
      if (sampled) {
        tri[k] = base + v;
        continue;
      }
      if (flatVertex_[v] == UINT32_MAX || flatColour_[v] != colour) {
        UiVertex copy = verts[v];
        copy.color = multiplyColours(copy.color, colour);
        flatVertex_[v] = static_cast<uint32_t>(vertices.size());
        flatColour_[v] = colour;
        vertices.push_back(copy);
      }
      tri[k] = flatVertex_[v];
    }
    place(tri, sampled, tex, clip, box);
  }
  flushPending();
}

void UiDrawList::place(const uint32_t (&tri)[3], bool sampled,
                       const std::shared_ptr<Texture>& texture, const Rect* clip, const Rect& box) {
  // Nothing of it shows inside its clip rectangle (a card scrolled out of its list).
  if (clip && !box.Overlaps(*clip)) return;
  auto matches = [&](const UiCommand& c) {
    return c.sampled == sampled && (!sampled || c.texture == texture) &&
           c.clipped == (clip != nullptr) && (!clip || c.clip == *clip);
  };
  auto grow = [&](UiCommand& c) {
    c.bounds = Rect::MinMaxRect(
        std::min(c.bounds.xMin(), box.xMin()), std::min(c.bounds.yMin(), box.yMin()),
        std::max(c.bounds.xMax(), box.xMax()), std::max(c.bounds.yMax(), box.yMax()));
  };
  size_t n = commands.size();
  if (n > frozen_ && matches(commands[n - 1])) {
    indices.insert(indices.end(), tri, tri + 3);
    commands[n - 1].indexCount += 3;
    grow(commands[n - 1]);
    return;
  }
  // Drawn in an earlier command instead of after the ones since: the same pixels either
  // way, as long as it overlaps none of those.
  const size_t kLookBack = 16;
  for (size_t k = n; k-- > frozen_ && n - k <= kLookBack;) {
    if (k < n - 1 && matches(commands[k])) {
      PendingTriangle p{k, {tri[0], tri[1], tri[2]}};
      pending_.push_back(p);
      grow(commands[k]);
      return;
    }
    if (box.Overlaps(commands[k].bounds)) break;
  }
  UiCommand c;
  c.texture = sampled ? texture : Texture::White();
  c.sampled = sampled;
  c.firstIndex = static_cast<uint32_t>(indices.size());
  c.indexCount = 3;
  c.clipped = clip != nullptr;
  if (clip) c.clip = *clip;
  c.bounds = box;
  commands.push_back(std::move(c));
  indices.insert(indices.end(), tri, tri + 3);
}

void UiDrawList::flushPending() {
  if (pending_.empty()) return;
  // Latest commands first, so each insertion leaves the ranges still to fill in place.
  std::stable_sort(
      pending_.begin(), pending_.end(),
      [](const PendingTriangle& a, const PendingTriangle& b) { return a.command > b.command; });
  std::vector<uint32_t> run;
  for (size_t i = 0; i < pending_.size();) {
    size_t command = pending_[i].command;
    run.clear();
    for (; i < pending_.size() && pending_[i].command == command; ++i)
      run.insert(run.end(), pending_[i].idx, pending_[i].idx + 3);
    UiCommand& target = commands[command];
    indices.insert(indices.begin() + target.firstIndex + target.indexCount, run.begin(), run.end());
    target.indexCount += static_cast<uint32_t>(run.size());
    for (size_t k = command + 1; k < commands.size(); ++k)
      commands[k].firstIndex += static_cast<uint32_t>(run.size());
  }
  pending_.clear();
}

void UiDrawList::AddQuad(Rect r, Color c, const std::shared_ptr<Texture>& texture, Rect uv,
                         const Rect* clip) {
  uint32_t col = PackColor(c);
  UiVertex v[4] = {{r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), col},
                   {r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), col},
                   {r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), col},
                   {r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), col}};
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Add(v, 4, idx, 6, texture, clip);
}

void DrawList::clear() {
  passes.clear();
  instances.clear();
  particleVertices.clear();
  ui.clear();
  uiCommandsUnderPasses = 0;
  stats = DrawStats{};
}

}  // namespace engine
