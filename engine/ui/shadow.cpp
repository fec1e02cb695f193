/*
 * Rebuilds the mesh with an offset, recoloured copy of each vertex first and the unchanged
 * originals after it, so the shadow is drawn beneath.
 */
#include "engine/ui/shadow.h"

namespace engine {

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (vh.vertices.empty()) return;
  std::vector<UIVertex> verts = vh.vertices;
  std::vector<uint32_t> idx = vh.indices;
  vh.Clear();
  for (const UIVertex& v : verts) {
    Color col = effectColor;
    col.a *= useGraphicAlpha ? v.color.a : 1.0f;
    vh.vertices.push_back(
        {{v.position.x + effectDistance.x, v.position.y + effectDistance.y, v.position.z},
         col,
         v.uv});
  }
  vh.indices = idx;
  uint32_t base = static_cast<uint32_t>(verts.size());
  vh.vertices.insert(vh.vertices.end(), verts.begin(), verts.end());
  // The originals now follow the shadow's vertices: with 4 of those, index 2 becomes 6.
  for (uint32_t i : idx) vh.indices.push_back(base + i);
}

}  // namespace engine
