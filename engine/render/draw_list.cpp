/*
 * Collects UI triangles into shared vertex and index arrays, split into commands that can each be
 * drawn in one state, and then rewrites those arrays so that fewer pixels are drawn. Add bakes in
 * texture areas of one colour, cuts away what its own opaque quads cover and hands each triangle
 * to place, which joins it to a command or starts one; flushPending then puts the late joiners
 * into the index array. MergeStackedLayers and DropHidden work on the finished commands and
 * rebuild all index ranges. DropHidden appends occluder indices behind the last command and a
 * merge would rebuild the array without them, so merging has to come first.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace engine {

// Packs red into the lowest byte and alpha into the highest, rounding to nearest: 0.5 becomes 128.
// The negated comparison also sends NaN to 0, which would otherwise reach the integer conversion.
uint32_t PackColor(Color c) {
  auto b = [](float v) -> uint32_t {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
  };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// frozen_ has to return to 0 along with the commands, or place would refuse to extend the new
// ones. The hidden_ and flat vertex scratch arrays need no reset here because Add refills them
// before using them.
void UiDrawList::clear() {
  vertices.clear();
  indices.clear();
  occluderFirstIndex = occluderIndexCount = 0;
  commands.clear();
  pending_.clear();
  frozen_ = 0;
}

namespace {
// Multiplies channel by channel with rounding, so 255 leaves the other factor unchanged and 128
// times 128 gives 64. Add relies on that identity when it passes white for a sampled texel.
uint32_t multiplyColours(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t x = (a >> shift) & 0xffu, y = (b >> shift) & 0xffu;
    out |= ((x * y + 127) / 255) << shift;
  }
  return out;
}

// Looks at the packed alpha, after rounding: an alpha of 0.999 packs to 255 and counts as opaque.
bool opaque(uint32_t colour) {
  return (colour >> 24) == 0xffu;
}
}  // namespace

namespace {
Rect boxOf(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  return Rect::MinMaxRect(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                          std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
}

// An axis-aligned box by its edges, taken unchanged from vertex coordinates so that
// pieces cut from a quad meet their neighbours exactly where the rasteriser splits
// pixels between them.
struct Box {
  float x0, y0, x1, y1;
  // Strict comparisons: boxes that only share an edge do not overlap, so neighbouring pieces do
  // not block or cut each other.
  bool overlaps(const Box& o) const { return o.x1 > x0 && o.x0 < x1 && o.y1 > y0 && o.y0 < y1; }
  // Equal edges count as inside, so a box is inside itself. Callers that look for something
  // covering a box must therefore leave out the box's own quad.
  bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

Box boxOf(const UiVertex* const (&p)[3]) {
  return {std::min({p[0]->x, p[1]->x, p[2]->x}), std::min({p[0]->y, p[1]->y, p[2]->y}),
          std::max({p[0]->x, p[1]->x, p[2]->x}), std::max({p[0]->y, p[1]->y, p[2]->y})};
}

// Whether two triangles cover exactly their common bounding box: three of its corners
// each, all four together.
bool formBox(const UiVertex* const (&t0)[3], const UiVertex* const (&t1)[3], Box& box) {
  box = boxOf(t0);
  Box other = boxOf(t1);
  // The edges are compared exactly, without a tolerance. A box with no width or height is refused,
  // and so is one with NaN edges, since the negated comparisons fail for it.
  if (box.x0 != other.x0 || box.y0 != other.y0 || box.x1 != other.x1 || box.y1 != other.y1 ||
      !(box.x1 > box.x0) || !(box.y1 > box.y0))
    return false;
  // Gives one bit per corner touched: 1 bottom left, 2 bottom right, 4 top left, 8 top right. A
  // vertex that is not on a corner voids the whole mask. The two triangles of AddQuad give 13 and
  // 11, three bits each and 15 together.
  auto corners = [&](const UiVertex* const(&t)[3]) {
    int mask = 0;
    for (const UiVertex* v : t) {
      bool left = v->x == box.x0, right = v->x == box.x1;
      bool bottom = v->y == box.y0, top = v->y == box.y1;
      if (!(left || right) || !(bottom || top)) return 0;
      mask |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
    }
    return mask;
  };
  int c0 = corners(t0), c1 = corners(t1);
  return std::popcount(static_cast<unsigned>(c0)) == 3 &&
         std::popcount(static_cast<unsigned>(c1)) == 3 && (c0 | c1) == 0xf;
}
// The corners of the triangle at index k, unless an index is out of range.
bool triangleAt(const std::vector<UiVertex>& vertices, const std::vector<uint32_t>& indices,
                uint32_t k, const UiVertex* (&p)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (indices[k + i] >= vertices.size()) return false;
    p[i] = &vertices[indices[k + i]];
  }
  return true;
}

// What of box p lies outside box h: bands below and above h, and beside it between them.
void cutAround(const Box& p, const Box& h, std::vector<Box>& out) {
  float y0 = std::max(p.y0, h.y0), y1 = std::min(p.y1, h.y1);
  if (h.y0 > p.y0) out.push_back({p.x0, p.y0, p.x1, std::min(h.y0, p.y1)});
  if (h.y1 < p.y1) out.push_back({p.x0, std::max(h.y1, p.y0), p.x1, p.y1});
  if (h.x0 > p.x0) out.push_back({p.x0, y0, std::min(h.x0, p.x1), y1});
  if (h.x1 < p.x1) out.push_back({std::max(h.x1, p.x0), y0, p.x1, y1});
}

// A flat quad over box b in one colour, its texture coordinates those of v.
void addFlatQuad(std::vector<UiVertex>& vertices, const Box& b, const UiVertex& v, uint32_t colour,
                 std::vector<uint32_t>& out) {
  uint32_t n = static_cast<uint32_t>(vertices.size());
  vertices.push_back({b.x0, b.y0, v.u, v.v, colour});
  vertices.push_back({b.x0, b.y1, v.u, v.v, colour});
  vertices.push_back({b.x1, b.y1, v.u, v.v, colour});
  vertices.push_back({b.x1, b.y0, v.u, v.v, colour});
  const uint32_t q[6] = {n, n + 1, n + 2, n, n + 2, n + 3};
  out.insert(out.end(), q, q + 6);
}

// One see-through colour over another: the colour and alpha that blend as the two do.
uint32_t composeLayers(uint32_t under, uint32_t over) {
  const float au = (under >> 24) / 255.0f, ao = (over >> 24) / 255.0f;
  const float a = 1 - (1 - au) * (1 - ao);
  float rgb[3];
  for (int i = 0; i < 3; ++i) {
    float cu = ((under >> (8 * i)) & 0xffu) / 255.0f, co = ((over >> (8 * i)) & 0xffu) / 255.0f;
    rgb[i] = a > 0 ? (cu * au * (1 - ao) + co * ao) / a : 0;
  }
  return PackColor(Color(rgb[0], rgb[1], rgb[2], a));
}
}  // namespace

// Fills hidden_ with the quads of one Add call that a later opaque quad of the same call overlaps,
// each with the pieces left in sight. Both quads share the call's clip rectangle, so the clip need
// not be looked at here. Entries come out in ascending triangle order, which Add needs to consume
// them with a single cursor.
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
  // Quads are recognised only where they start at a multiple of six indices; a group that is not a
  // box, has a bad index or spans several texels' colours is passed over and drawn as plain
  // triangles.
  for (size_t i = 0; i + 5 < idxCount; i += 6) {
    const UiVertex* p[6];
    bool valid = true;
    for (int k = 0; k < 6; ++k) {
      valid = valid && idx[i + k] < vertCount;
      p[k] = valid ? &verts[idx[i + k]] : nullptr;
    }
    if (!valid) continue;
    Box box;
    if (!formBox({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, box)) continue;
    Rect r = Rect::MinMaxRect(box.x0, box.y0, box.x1, box.y1);
    float u0 = p[0]->u, u1 = p[0]->u, v0 = p[0]->v, v1 = p[0]->v;
    for (const UiVertex* v : p) {
      u0 = std::min(u0, v->u), u1 = std::max(u1, v->u);
      v0 = std::min(v0, v->v), v1 = std::max(v1, v->v);
    }
    uint32_t texel = 0;
    if (!flat.UniformColour(u0, v0, u1, v1, repeat, texel)) continue;
    // The colour is the first vertex's times the texel. The loop below clears uniform if another
    // corner differs, and opaque if any corner's product has an alpha below 255.
    Quad q{i / 3, r, multiplyColours(p[0]->color, texel), true, true, 0, 0, 0, 0};
    for (const UiVertex* v : p) {
      uint32_t c = multiplyColours(v->color, texel);
      q.uniform = q.uniform && c == q.colour;
      q.opaque = q.opaque && (c >> 24) == 0xffu;
      // Taken at the two opposite corners and not as minimum and maximum, so a mirrored quad keeps
      // u0 greater than u1 and its pieces are interpolated in the right direction.
      if (v->x == box.x0 && v->y == box.y0) q.u0 = v->u, q.v0 = v->v;
      if (v->x == box.x1 && v->y == box.y1) q.u1 = v->u, q.v1 = v->v;
    }
    quads.push_back(q);
  }
  for (size_t a = 0; a < quads.size(); ++a) {
    const Quad& under = quads[a];
    // The pieces that replace a quad carry a single colour, so one with a gradient cannot be cut.
    // The covering quad may have a gradient as long as all its corners are opaque.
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
      // For a quad 0..100 square under one at x 20..120, y 20..80, this leaves the bands y 0..20
      // and 80..100 and the left piece x 0..20 between them; the right side is covered.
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
      // Only the first opaque quad found is cut out, which keeps the rest to four pieces at most.
      // Parts that further quads cover are still drawn and then painted over.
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
  int texOpaque = -1;  // asked only for sampled triangles of opaque vertices
  uint32_t base = static_cast<uint32_t>(vertices.size());
  // All vertices are copied unchanged, so a sampled triangle refers to them as base plus its own
  // index. Triangles of one flat colour use recoloured copies appended later.
  vertices.insert(vertices.end(), verts, verts + vertCount);
  // Remembers, for each vertex of this call, its recoloured copy and the texel colour baked into
  // it, so triangles that share a vertex and a colour share the copy. UINT32_MAX means that there
  // is none yet.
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
        const bool blended = !opaque(h.colour);
        place(t0, false, blended, tex, clip, q);
        place(t1, false, blended, tex, clip, q);
      }
      // Together with the loop's own step this passes over both triangles, even if the quad was
      // covered completely and left no pieces.
      i += 3;  // the quad's second triangle
      continue;
    }
    if (idx[i] >= vertCount || idx[i + 1] >= vertCount || idx[i + 2] >= vertCount) continue;
    const UiVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
    Rect box = boxOf(a, b, c);
    uint32_t colour = 0;
    // A triangle whose texture area has one colour needs no texture lookup: the colour goes into
    // its vertices, and it can then share a command with flat triangles of other textures.
    bool sampled =
        !flat ||
        !flat->UniformColour(std::min({a.u, b.u, c.u}), std::min({a.v, b.v, c.v}),
                             std::max({a.u, b.u, c.u}), std::max({a.v, b.v, c.v}), repeat, colour);
    uint32_t tri[3];
    // Sampled: opaque when the vertices and every texel are.
    const uint32_t texel = sampled ? 0xffffffffu : colour;
    bool blended = !opaque(multiplyColours(a.color, texel)) ||
                   !opaque(multiplyColours(b.color, texel)) ||
                   !opaque(multiplyColours(c.color, texel));
    if (sampled && !blended) {
      if (texOpaque < 0) texOpaque = tex->isOpaque() ? 1 : 0;
      blended = texOpaque == 0;
    }
    for (int k = 0; k < 3; ++k) {
      uint32_t v = idx[i + k];
      if (sampled) {
        tri[k] = base + v;
        continue;
      }
      // A vertex shared by triangles over different flat colours gets a fresh copy when the colour
      // changes, since one vertex can carry only one of them.
      if (flatVertex_[v] == UINT32_MAX || flatColour_[v] != colour) {
        UiVertex copy = verts[v];
        copy.color = multiplyColours(copy.color, colour);
        flatVertex_[v] = static_cast<uint32_t>(vertices.size());
        flatColour_[v] = colour;
        vertices.push_back(copy);
      }
      tri[k] = flatVertex_[v];
    }
    place(tri, sampled, blended, tex, clip, box);
  }
  // Must run before Add returns: place has only noted the triangles that joined earlier commands,
  // and they are not in the index array until now.
  flushPending();
}

void UiDrawList::place(const uint32_t (&tri)[3], bool sampled, bool blended,
                       const std::shared_ptr<Texture>& texture, const Rect* clip, const Rect& box) {
  // Nothing of it shows inside its clip rectangle (a card scrolled out of its list).
  if (clip && !box.Overlaps(*clip)) return;
  // The texture matters only to sampled commands; the others have its colour in their vertices.
  auto matches = [&](const UiCommand& c) {
    return c.sampled == sampled && c.blended == blended && (!sampled || c.texture == texture) &&
           c.clipped == (clip != nullptr) && (!clip || c.clip == *clip);
  };
  // Bounds grow at once, even for triangles that are still pending, so that the overlap tests of
  // later triangles take them into account.
  auto grow = [&](UiCommand& c) {
    c.bounds = Rect::MinMaxRect(
        std::min(c.bounds.xMin(), box.xMin()), std::min(c.bounds.yMin(), box.yMin()),
        std::max(c.bounds.xMax(), box.xMax()), std::max(c.bounds.yMax(), box.yMax()));
  };
  size_t n = commands.size();
  // Commands before frozen_ are closed: neither this test nor the search below adds to them.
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
    // Matching is tried before the overlap test because a triangle that joins command k still
    // follows everything in k; only the commands after k are overtaken. With commands A and B, a
    // triangle that fits A joins it if it misses B's bounds, and otherwise starts a third command.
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
  c.blended = blended;
  c.firstIndex = static_cast<uint32_t>(indices.size());
  c.indexCount = 3;
  c.clipped = clip != nullptr;
  if (clip) c.clip = *clip;
  c.bounds = box;
  commands.push_back(std::move(c));
  indices.insert(indices.end(), tri, tri + 3);
}

// Relies on the commands' ranges lying one after another in command order. With ranges 0..6 and
// 6..12, one triangle pending for the first goes in at index 6 and the second range moves to start
// at 9. The sort is stable so that triangles joining the same command keep their drawing order.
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

// Collects the opaque quads, then rebuilds each command's indices without what later commands'
// quads cover. Commands keep their places in the list, though one may end up with no indices.
// Without any occluder it leaves everything as it was.
void UiDrawList::DropHidden() {
  auto tri = [&](uint32_t k, const UiVertex*(&p)[3]) {
    return triangleAt(vertices, indices, k, p);
  };
  // The opaque quads, in drawing order. A clipped one counts only when its clip
  // rectangle, as whole pixels, leaves it whole.
  struct Occluder {
    Box box;
    size_t command;
    uint32_t idx[6];
  };
  std::vector<Occluder> occluders;
  for (size_t ci = 0; ci < commands.size(); ++ci) {
    const UiCommand& c = commands[ci];
    if (c.blended) continue;
    const uint32_t end = c.firstIndex + c.indexCount;
    for (uint32_t k = c.firstIndex; k + 5 < end; k += 3) {
      const UiVertex *t0[3], *t1[3];
      Box b;
      if (!tri(k, t0) || !tri(k + 3, t1) || !formBox(t0, t1, b)) continue;
      // Stepping before the clip test makes the loop go on behind the quad in either case; the
      // copy below therefore starts at k - 3.
      k += 3;
      if (c.clipped &&
          !b.inside({c.clip.xMin() + 1, c.clip.yMin() + 1, c.clip.xMax() - 1, c.clip.yMax() - 1}))
        continue;
      Occluder o{b, ci, {}};
      std::copy(indices.begin() + k - 3, indices.begin() + k + 3, o.idx);
      occluders.push_back(o);
    }
  }
  if (occluders.empty()) return;

  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  std::vector<Box> pieces, next;
  std::vector<const Box*> covering;
  const size_t kMaxPieces = 16;
  // Occluders of the command itself are left out, as a quad lies inside its own box and would hide
  // itself.
  size_t firstLater = 0;  // occluders of later commands start here
  for (size_t ci = 0; ci < commands.size(); ++ci) {
    UiCommand& c = commands[ci];
    while (firstLater < occluders.size() && occluders[firstLater].command <= ci) ++firstLater;
    const uint32_t end = c.firstIndex + c.indexCount;
    const uint32_t first = static_cast<uint32_t>(kept.size());
    auto hidden = [&](const Box& b) {
      for (size_t o = firstLater; o < occluders.size(); ++o)
        if (b.inside(occluders[o].box)) return true;
      return false;
    };
    for (uint32_t k = c.firstIndex; k + 2 < end;) {
      const UiVertex *t0[3], *t1[3];
      if (!tri(k, t0)) {
        k += 3;
        continue;
      }
      Box b;
      if (k + 5 < end && tri(k + 3, t1) && formBox(t0, t1, b)) {
        // One occluder has to contain the whole box here; several that cover it only jointly are
        // dealt with by the cutting below.
        if (hidden(b)) {
          k += 6;
          continue;
        }
        // A single-colour flat quad keeps what the occluders leave of it.
        const UiVertex v = *t0[0];
        bool single = !c.sampled && t0[1]->color == v.color && t0[2]->color == v.color &&
                      t1[0]->color == v.color && t1[1]->color == v.color && t1[2]->color == v.color;
        bool cut = false;
        if (single) {
          // The largest occluders first; small ones are left alone once the quad is in
          // enough pieces, as every piece costs a little to set up.
          covering.clear();
          for (size_t o = firstLater; o < occluders.size(); ++o)
            if (occluders[o].box.overlaps(b)) covering.push_back(&occluders[o].box);
          std::stable_sort(covering.begin(), covering.end(), [](const Box* x, const Box* y) {
            return (x->x1 - x->x0) * (x->y1 - x->y0) > (y->x1 - y->x0) * (y->y1 - y->y0);
          });
          pieces.assign(1, b);
          for (const Box* h : covering) {
            next.clear();
            for (const Box& p : pieces) {
              if (!p.overlaps(*h)) {
                next.push_back(p);
                continue;
              }
              cutAround(p, *h, next);
            }
            // Stopping here keeps the last set of at most 16 pieces. What they still share with
            // the remaining occluders is drawn and painted over, so the picture stays the same.
            if (next.size() > kMaxPieces) break;
            cut = true;
            pieces.swap(next);
          }
        }
        // The pieces may be empty when several occluders cover the quad between them; then nothing
        // of it is kept.
        if (cut) {
          for (const Box& p : pieces) addFlatQuad(vertices, p, v, v.color, kept);
        } else {
          kept.insert(kept.end(), indices.begin() + k, indices.begin() + k + 6);
        }
        k += 6;
        continue;
      }
      if (!hidden(boxOf(t0))) kept.insert(kept.end(), indices.begin() + k, indices.begin() + k + 3);
      k += 3;
    }
    c.firstIndex = first;
    c.indexCount = static_cast<uint32_t>(kept.size()) - first;
  }
  indices.swap(kept);
  occluderFirstIndex = static_cast<uint32_t>(indices.size());
  // These indices belong to no command. They refer to the original vertices, which stay where they
  // are because this pass only appends new ones.
  for (const Occluder& o : occluders) indices.insert(indices.end(), o.idx, o.idx + 6);
  occluderIndexCount = static_cast<uint32_t>(indices.size()) - occluderFirstIndex;
}

// Replaces pairs of see-through flat quads by single quads of the composed colour. Two layers are
// merged only when their commands lie on the same side of split. Replacements are gathered by item
// and applied in one go at the end, so the index positions in items stay valid throughout.
void UiDrawList::MergeStackedLayers(size_t split) {
  auto tri = [&](uint32_t k, const UiVertex*(&p)[3]) {
    return triangleAt(vertices, indices, k, p);
  };
  // The triangles in drawing order, quads as one item.
  struct Item {
    size_t command;
    uint32_t k, count;
    bool valid, layer;
    Box box;
  };
  std::vector<Item> items;
  std::vector<size_t> layers;
  for (size_t ci = 0; ci < commands.size(); ++ci) {
    const UiCommand& c = commands[ci];
    const uint32_t end = c.firstIndex + c.indexCount;
    for (uint32_t k = c.firstIndex; k + 2 < end;) {
      const UiVertex *t0[3], *t1[3];
      Box b{};
      if (!tri(k, t0)) {
        // Triangles with a bad index are kept as they are, but they take no part in the overlap
        // tests.
        items.push_back({ci, k, 3, false, false, b});
        k += 3;
        continue;
      }
      if (k + 5 < end && tri(k + 3, t1) && formBox(t0, t1, b)) {
        const uint32_t col = t0[0]->color;
        bool layer = !c.sampled && c.blended && !c.clipped && t0[1]->color == col &&
                     t0[2]->color == col && t1[0]->color == col && t1[1]->color == col &&
                     t1[2]->color == col;
        if (layer) layers.push_back(items.size());
        items.push_back({ci, k, 6, true, layer, b});
        k += 6;
        continue;
      }
      items.push_back({ci, k, 3, true, false, boxOf(t0)});
      k += 3;
    }
  }
  // Replacement indices of the items merged, by item.
  std::vector<std::pair<size_t, std::vector<uint32_t>>> replaced;
  std::vector<bool> touched(items.size(), false);
  std::vector<Box> pieces, rest;
  // Layers drawn soon after layer a and wholly inside it, with nothing drawn between them
  // over them (a card's drop shadow on the page's dimming): each takes the colour of both,
  // and a keeps what lies around them, so those pixels blend once instead of twice.
  const size_t kLookAhead = 32;
  std::vector<size_t> inner;
  auto mergeInside = [&](size_t a) {
    const Box& box = items[a].box;
    inner.clear();
    for (size_t i = a + 1; i < items.size() && i - a <= kLookAhead; ++i) {
      const Item& c = items[i];
      if (!c.layer || touched[i] || (c.command < split) != (items[a].command < split) ||
          !c.box.inside(box))
        continue;
      bool clear = true;
      // Layers already accepted count as obstacles too, so the boxes in inner never overlap one
      // another and each can be cut out of a separately.
      for (size_t j = a + 1; j < i && clear; ++j)
        clear = !items[j].valid || !items[j].box.overlaps(c.box);
      if (clear) inner.push_back(i);
    }
    if (inner.empty()) return;
    pieces.assign(1, box);
    for (size_t i : inner) {
      rest.clear();
      for (const Box& p : pieces) {
        if (p.overlaps(items[i].box))
          cutAround(p, items[i].box, rest);
        else
          rest.push_back(p);
      }
      pieces.swap(rest);
    }
    const UiVertex under = vertices[indices[items[a].k]];
    std::vector<uint32_t> lower;
    for (const Box& p : pieces) addFlatQuad(vertices, p, under, under.color, lower);
    replaced.emplace_back(a, std::move(lower));
    touched[a] = true;
    for (size_t i : inner) {
      const UiVertex over = vertices[indices[items[i].k]];
      std::vector<uint32_t> upper;
      addFlatQuad(vertices, items[i].box, over, composeLayers(under.color, over.color), upper);
      replaced.emplace_back(i, std::move(upper));
      touched[i] = true;
    }
  };
  for (size_t li = 0; li < layers.size(); ++li) {
    const size_t a = layers[li];
    if (touched[a]) continue;
    const Box& box = items[a].box;
    // Zero can stand for no match, because b comes after a and so is at least 1. Only the first
    // later layer with exactly the same box is considered.
    size_t b = 0;
    for (size_t lj = li + 1; lj < layers.size() && !b; ++lj) {
      const Box& o = items[layers[lj]].box;
      if (o.x0 == box.x0 && o.y0 == box.y0 && o.x1 == box.x1 && o.y1 == box.y1) b = layers[lj];
    }
    if (!b || touched[b] || (items[a].command < split) != (items[b].command < split)) {
      mergeInside(a);
      continue;
    }
    // What is drawn between the two, as one box: there both stay as they are.
    bool any = false;
    Box between{};
    for (size_t i = a + 1; i < b; ++i) {
      if (!items[i].valid || !items[i].box.overlaps(box)) continue;
      const Box& o = items[i].box;
      between = any ? Box{std::min(between.x0, o.x0), std::min(between.y0, o.y0),
                          std::max(between.x1, o.x1), std::max(between.y1, o.y1)}
                    : o;
      any = true;
    }
    pieces.clear();
    // With a box 0..100 square and something drawn at 40..60 in between, four composed quads
    // surround the middle. There a keeps one quad of its own colour and b another, so what lies
    // between them is still covered by b alone.
    if (any)
      cutAround(box, between, pieces);
    else
      pieces.push_back(box);
    if (pieces.empty()) continue;
    const UiVertex under = vertices[indices[items[a].k]], over = vertices[indices[items[b].k]];
    const uint32_t both = composeLayers(under.color, over.color);
    std::vector<uint32_t> lower, upper;
    // The composed pieces take b's place in the order, and a keeps only the middle, or nothing if
    // the space between was free. Replacements stay within the items' old boxes, so later overlap
    // tests against those boxes still hold.
    for (const Box& p : pieces) addFlatQuad(vertices, p, over, both, upper);
    if (any) {
      const Box kept{std::max(box.x0, between.x0), std::max(box.y0, between.y0),
                     std::min(box.x1, between.x1), std::min(box.y1, between.y1)};
      addFlatQuad(vertices, kept, under, under.color, lower);
      addFlatQuad(vertices, kept, over, over.color, upper);
    }
    replaced.emplace_back(a, std::move(lower));
    replaced.emplace_back(b, std::move(upper));
    touched[a] = touched[b] = true;
  }
  if (replaced.empty()) return;
  // The touched flags let an item be replaced only once, so the keys are unique and one cursor can
  // follow them through the items.
  std::sort(replaced.begin(), replaced.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<uint32_t> kept;
  kept.reserve(indices.size() + 12 * replaced.size());
  size_t next = 0, item = 0;
  for (size_t ci = 0; ci < commands.size(); ++ci) {
    UiCommand& c = commands[ci];
    const uint32_t first = static_cast<uint32_t>(kept.size());
    // Items were gathered command by command, so a single index runs through all of them while
    // each command's range is rebuilt.
    for (; item < items.size() && items[item].command == ci; ++item) {
      if (next < replaced.size() && replaced[next].first == item) {
        kept.insert(kept.end(), replaced[next].second.begin(), replaced[next].second.end());
        ++next;
        continue;
      }
      kept.insert(kept.end(), indices.begin() + items[item].k,
                  indices.begin() + items[item].k + items[item].count);
    }
    c.firstIndex = first;
    c.indexCount = static_cast<uint32_t>(kept.size()) - first;
  }
  indices.swap(kept);
}

// The corners run bottom left, top left, top right, bottom right, which yields two triangles that
// formBox recognises, so these quads can be cut, merged and used as occluders.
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

// Clearing the vectors keeps their capacity, so a list reused for the next frame need not allocate
// it again.
void DrawList::clear() {
  passes.clear();
  instances.clear();
  particleVertices.clear();
  ui.clear();
  uiCommandsUnderPasses = 0;
  stats = DrawStats{};
}

}  // namespace engine
