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
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {
// Coverage of a rounded box of half size `half` and corner radius r at pixel (x, y),
// anti-aliased over one pixel.
float roundedCoverage(float px, float py, float half, float r) {
  float qx = std::fabs(px) - (half - r), qy = std::fabs(py) - (half - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  return std::clamp(0.5f - dist, 0.0f, 1.0f);
}

std::shared_ptr<Sprite> makeRounded() {
  const int n = 64;
  const float radius = 16.0f;
  auto t = std::make_shared<Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float c = roundedCoverage(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f, n / 2.0f, radius);
      t->SetPixel(x, y, {1, 1, 1, c});
    }
  t->name = "rounded rect";
  auto s = Sprite::Create(t, Rect(0, 0, n, n), {0.5f, 0.5f}, 100.0f,
                          Vector4{radius + 2, radius + 2, radius + 2, radius + 2});
  s->name = "rounded rect";
  return s;
}

std::shared_ptr<Sprite> makeSoftShadow() {
  const int n = 64;
  auto t = std::make_shared<Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float px = std::fabs(x + 0.5f - n / 2.0f) - 14.0f,
            py = std::fabs(y + 0.5f - n / 2.0f) - 14.0f;
      float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
      float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - 4.0f;
      float a = std::clamp(1.0f - (dist + 6.0f) / 20.0f, 0.0f, 1.0f);
      t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  t->name = "soft shadow";
  auto s = Sprite::Create(t, Rect(0, 0, n, n), {0.5f, 0.5f}, 100.0f, Vector4{28, 28, 28, 28});
  s->name = "soft shadow";
  return s;
}

std::shared_ptr<Sprite> makeCircle() {
  const int n = 128;
  auto t = std::make_shared<Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      float c = std::clamp(n / 2.0f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      t->SetPixel(x, y, {1, 1, 1, c});
    }
  t->name = "circle";
  auto s = Sprite::Create(t);
  s->name = "circle";
  return s;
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
