/*
 * Cuts sprites out of textures and makes three white built-in shapes from one distance function.
 * Each make function picks a size, corner radius, border and alpha curve, and whiteShape puts them
 * into a deferred texture, so the pixels are computed when first needed. The static in each
 * accessor keeps one shared sprite.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = texture->name;
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Zero, negative and NaN values fall back to 100.
  s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r);
}

Rect Sprite::uvRect() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // With a 64 px wide texture, rect.x 16 and rect.width 32 become 0.25 and 0.5.
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {
// Signed distance from a pixel centre (relative to the picture's centre) to a box of
// half size `half` with corners rounded by r; negative inside.
float roundedDistance(float px, float py, float half, float r) {
  // For half 32, r 16 and the point (31.5, 0.5), qx is 15.5 and qy -15.5, so the result is 15.5 +
  // 0 - 16 = -0.5, just inside the edge.
  float qx = std::fabs(px) - (half - r), qy = std::fabs(py) - (half - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A white n x n sprite whose alpha is alphaAt(distance) of a centred rounded box.
template <class AlphaAt>
std::shared_ptr<Sprite> whiteShape(const char* name, int n, float half, float radius, float border,
                                   AlphaAt alphaAt) {
  // The painter captures by value because it runs after this function has returned.
  auto t = Texture::Deferred(n, n, [n, half, radius, alphaAt](Texture& tex) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        tex.SetPixel(
            x, y,
            {1, 1, 1,
             alphaAt(roundedDistance(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f, half, radius))});
  });
  t->name = name;
  auto s = Sprite::Create(t, Rect(0, 0, static_cast<float>(n), static_cast<float>(n)), {0.5f, 0.5f},
                          100.0f, Vector4{border, border, border, border});
  s->name = name;
  return s;
}

// Anti-aliased over one pixel.
float coverage(float dist) {
  return std::clamp(0.5f - dist, 0.0f, 1.0f);
}

std::shared_ptr<Sprite> makeRounded() {
  // The 18 px border covers the 16 px corners and 2 px more, so stretching leaves the curves
  // alone.
  return whiteShape("rounded rect", 64, 32, 16, 18, coverage);
}

std::shared_ptr<Sprite> makeSoftShadow() {
  return whiteShape("soft shadow", 64, 18, 4, 28, [](float dist) {
    // Alpha is full up to 6 px inside the box and reaches zero 14 px outside it, which is the
    // texture's edge (32 - 18).
    float a = std::clamp(1.0f - (dist + 6.0f) / 20.0f, 0.0f, 1.0f);
    return a * a * (3 - 2 * a);
  });
}

std::shared_ptr<Sprite> makeCircle() {
  // A radius equal to the half size shrinks the inner box to a point, leaving a plain circle.
  return whiteShape("circle", 128, 64, 64, 0, coverage);
}
}  // namespace

const std::shared_ptr<Sprite>& Sprite::RoundedRect() {
  static const std::shared_ptr<Sprite> s = makeRounded();
  return s;
}

const std::shared_ptr<Sprite>& Sprite::SoftShadow() {
  static const std::shared_ptr<Sprite> s = makeSoftShadow();
  return s;
}

const std::shared_ptr<Sprite>& Sprite::Circle() {
  static const std::shared_ptr<Sprite> s = makeCircle();
  return s;
}

}  // namespace engine
