#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/vertex_helper.h"

namespace rr {

// Two-colour gradient over a UI graphic (panels, buttons): replaces the colour of each
// vertex of the graphic's mesh whenever it is built.
class Gradient : public engine::Component, public engine::IMeshModifier {
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };
  struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    engine::Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  };

  Type GradientType = Type::Vertical;
  float Offset = 0.0f;
  Color32 StartColor;  // top (vertical) or right (horizontal) end
  Color32 EndColor;    // bottom or left end

  void ModifyMesh(engine::VertexHelper& vh) override;

  // The blend at a fraction t of the way from the bottom/left end (clamped to 0..1).
  static Color32 Blend(Color32 end, Color32 start, float t);
};

}  // namespace rr
