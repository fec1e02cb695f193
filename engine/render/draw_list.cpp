#include "engine/render/draw_list.h"

#include <algorithm>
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

void UiDrawList::Add(const UiVertex* verts, size_t vertCount, const uint32_t* idx, size_t idxCount,
                     const std::shared_ptr<Texture>& texture, const Rect* clip) {
  if (vertCount == 0 || idxCount == 0) return;
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // nothing shows
  const UniformRegions* flat = tex->uniformRegions();
  const bool repeat = tex->wrapMode == TextureWrapMode::Repeat;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts, verts + vertCount);
  flatVertex_.assign(vertCount, UINT32_MAX);
  flatColour_.assign(vertCount, 0);
  for (size_t i = 0; i + 2 < idxCount; i += 3) {
    if (idx[i] >= vertCount || idx[i + 1] >= vertCount || idx[i + 2] >= vertCount) continue;
    const UiVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
    Rect box = Rect::MinMaxRect(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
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
  // Drawn before the last command instead of after it: the same pixels either way,
  // since the two do not overlap.
  if (n >= 2 && n - 2 >= frozen_ && matches(commands[n - 2]) &&
      !box.Overlaps(commands[n - 1].bounds)) {
    pending_.insert(pending_.end(), tri, tri + 3);
    grow(commands[n - 2]);
    return;
  }
  flushPending();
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
  UiCommand& last = commands.back();
  indices.insert(indices.begin() + last.firstIndex, pending_.begin(), pending_.end());
  last.firstIndex += static_cast<uint32_t>(pending_.size());
  commands[commands.size() - 2].indexCount += static_cast<uint32_t>(pending_.size());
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
