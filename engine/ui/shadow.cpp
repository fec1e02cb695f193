#include "engine/ui/shadow.h"

namespace engine {

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (vh.vertices.empty()) return;
  std::vector<UIVertex> verts = vh.vertices;
  std::vector<uint32_t> idx = vh.indices;
  struct Copy {
    Vector2 offset;
    float alpha;
  };
  std::vector<Copy> copies;
  if (softness > 0.0f) {
    // A ring of faint copies plus the core; alphas add up to about the colour's.
    const float s = softness;
    const Vector2 ring[8] = {{s, 0},
                             {-s, 0},
                             {0, s},
                             {0, -s},
                             {s * 0.7f, s * 0.7f},
                             {-s * 0.7f, s * 0.7f},
                             {s * 0.7f, -s * 0.7f},
                             {-s * 0.7f, -s * 0.7f}};
    for (const Vector2& o : ring) copies.push_back({effectDistance + o, 0.12f});
    copies.push_back({effectDistance, 0.5f});
  } else {
    copies.push_back({effectDistance, 1.0f});
  }
  vh.Clear();
  for (const Copy& c : copies) {
    uint32_t base = static_cast<uint32_t>(vh.vertices.size());
    for (const UIVertex& v : verts) {
      Color col = effectColor;
      col.a *= c.alpha * (useGraphicAlpha ? v.color.a : 1.0f);
      vh.vertices.push_back(
          {{v.position.x + c.offset.x, v.position.y + c.offset.y, v.position.z}, col, v.uv});
    }
    for (uint32_t i : idx) vh.indices.push_back(base + i);
  }
  uint32_t base = static_cast<uint32_t>(vh.vertices.size());
  vh.vertices.insert(vh.vertices.end(), verts.begin(), verts.end());
  for (uint32_t i : idx) vh.indices.push_back(base + i);
}

}  // namespace engine
