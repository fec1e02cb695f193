/*
 * Builds, measures and intersects rectangles stored as minimum corner plus size; the far edges are
 * computed on demand.
 */
#pragma once
#include <algorithm>

#include "engine/math/vector2.h"

namespace engine {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    // Corners are not reordered, so a maximum below the minimum gives a negative size.
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on a shared border hits both neighbours.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that merely touch along an edge do not overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Raising the far corner to the near one keeps disjoint input from giving a negative size: x
    // spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10, hence width 0 at x = 20.
    return MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
  }
  bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

}  // namespace engine
