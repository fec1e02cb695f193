#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

// How many of one command's triangles cover each pixel centre of a w x h screen, a
// centre on an edge two triangles share going to one of them, as on the GPU.
inline std::vector<uint8_t> CoverCounts(const engine::UiDrawList& l, const engine::UiCommand& c,
                                        int w, int h) {
  std::vector<uint8_t> count(static_cast<size_t>(w) * h, 0);
  for (uint32_t k = c.firstIndex; k + 2 < c.firstIndex + c.indexCount; k += 3) {
    const engine::UiVertex* v[3] = {&l.vertices[l.indices[k]], &l.vertices[l.indices[k + 1]],
                                    &l.vertices[l.indices[k + 2]]};
    float area =
        (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
    if (area == 0) continue;
    if (area < 0) std::swap(v[1], v[2]);
    const int x0 = std::max(0, static_cast<int>(std::min({v[0]->x, v[1]->x, v[2]->x})));
    const int x1 = std::min(w - 1, static_cast<int>(std::max({v[0]->x, v[1]->x, v[2]->x})));
    const int y0 = std::max(0, static_cast<int>(std::min({v[0]->y, v[1]->y, v[2]->y})));
    const int y1 = std::min(h - 1, static_cast<int>(std::max({v[0]->y, v[1]->y, v[2]->y})));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        bool inside = true;
        for (int e = 0; e < 3 && inside; ++e) {
          const engine::UiVertex &a = *v[(e + 1) % 3], &b = *v[(e + 2) % 3];
          const float s = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
          const bool owns = b.y - a.y < 0 || (b.y == a.y && b.x - a.x > 0);
          inside = s > 0 || (s == 0 && owns);
        }
        if (inside) ++count[static_cast<size_t>(y) * w + x];
      }
  }
  return count;
}
