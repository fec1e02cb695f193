#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

// Draws a copy of its object's graphic underneath, offset and in one colour: the
// crisp shadow under labels and icons. Panels get a soft one from an image with
// Sprite::SoftShadow() behind them (one layer instead of many blurred copies).
class Shadow : public Component, public IMeshModifier {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
