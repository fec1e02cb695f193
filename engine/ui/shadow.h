#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

// Draws a copy of its object's graphic underneath, offset and in one colour: the
// light drop shadow under panels and labels. softness > 0 adds a few fainter copies
// around the offset for a blurred edge.
class Shadow : public Component, public IMeshModifier {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  float softness = 0.0f;

  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
