#pragma once
#include <cmath>

#include "engine/render/draw_list.h"

// Pixels the UI list's triangles cover, counted once per triangle drawn.
inline double DrawnArea(const engine::UiDrawList& l) {
  double area = 0;
  for (const engine::UiCommand& c : l.commands)
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; k += 3) {
      const engine::UiVertex &a = l.vertices[l.indices[k]], &b = l.vertices[l.indices[k + 1]],
                             &d = l.vertices[l.indices[k + 2]];
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
    }
  return area;
}
