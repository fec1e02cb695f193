/*
 * Recolours a mesh by position: ModifyMesh measures the vertices' range along the chosen axis,
 * turns each position into a fraction of it and lets Blend mix the two end colours.
 */
#include "src/ui/button_effects/gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace rr {

Gradient::Color32 Gradient::Blend(Color32 end, Color32 start, float t) {
  // Clamping keeps each channel within 0..255 for the cast; a NaN or infinite fraction gives the
  // end colour.
  t = std::isfinite(t) ? engine::Mathf::Clamp01(t) : 0.0f;
  auto mix = [t](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
  };
  return {mix(end.r, start.r), mix(end.g, start.g), mix(end.b, start.b), mix(end.a, start.a)};
}

void Gradient::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled() || vh.vertices.empty()) return;
  bool vertical = GradientType == Type::Vertical;
  auto coord = [vertical](const engine::UIVertex& v) {
    return vertical ? v.position.y : v.position.x;
  };
  float lo = coord(vh.vertices.front()), hi = lo;
  for (const auto& v : vh.vertices) {
    lo = std::min(lo, coord(v));
    hi = std::max(hi, coord(v));
  }
  float extent = hi - lo;
  for (auto& v : vh.vertices) {
    // A graphic with no extent along the gradient shows the colour half way.
    float t = (extent > 0.0f ? (coord(v) - lo) / extent : 0.5f) - Offset;
    // With y from 0 to 100 and Offset 0.25, a vertex at 50 gets t = 0.25, a quarter of the way to
    // StartColor.
    v.color = Blend(EndColor, StartColor, t).toColor();
  }
}

}  // namespace rr
