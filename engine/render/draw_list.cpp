#include "engine/render/draw_list.h"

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
  joinable_ = true;
}

void UiDrawList::Add(const UiVertex* verts, size_t vertCount, const uint32_t* idx, size_t idxCount,
                     const std::shared_ptr<Texture>& texture, const Rect* clip) {
  if (vertCount == 0 || idxCount == 0) return;
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
  bool clipped = clip != nullptr;
  if (clipped && (clip->width <= 0 || clip->height <= 0)) return;  // nothing shows
  if (!joinable_ || commands.empty() || commands.back().texture != tex ||
      commands.back().clipped != clipped || (clipped && !(commands.back().clip == *clip))) {
    UiCommand c;
    c.texture = tex;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clipped = clipped;
    if (clipped) c.clip = *clip;
    commands.push_back(std::move(c));
    joinable_ = true;
  }
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts, verts + vertCount);
  for (size_t i = 0; i < idxCount; ++i)
    if (idx[i] < vertCount) indices.push_back(base + idx[i]);
  commands.back().indexCount = static_cast<uint32_t>(indices.size()) - commands.back().firstIndex;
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
