#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct UIVertex {
  Vector3 position;  // in the element's rectangle units, relative to its pivot
  Color color;
  Vector2 uv;
};

// The triangles one UI graphic is made of, before they are placed on screen. Mesh
// effects (shadows, gradients) edit it in place.
class VertexHelper {
 public:
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices.size()); }
  void AddVert(Vector3 p, Color c, Vector2 uv) { vertices.push_back({p, c, uv}); }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // Corners in order around the quad.
  void AddQuad(const UIVertex (&q)[4]) {
    uint32_t b = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), q, q + 4);
    AddTriangle(b, b + 1, b + 2);
    AddTriangle(b, b + 2, b + 3);
  }
  void AddRect(float x0, float y0, float x1, float y1, Color c, float u0, float v0, float u1,
               float v1) {
    UIVertex q[4] = {{{x0, y0, 0}, c, {u0, v0}},
                     {{x0, y1, 0}, c, {u0, v1}},
                     {{x1, y1, 0}, c, {u1, v1}},
                     {{x1, y0, 0}, c, {u1, v0}}};
    AddQuad(q);
  }
};

// A component that changes the triangles of the graphic on its object each time they
// are built (drop shadow, colour gradient).
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
