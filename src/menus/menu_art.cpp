/*
 * Paints the menu pictures from distance functions that are negative inside a shape and positive
 * outside. Each picture is a list of coloured layers that paint() turns into a deferred texture,
 * filled pixel by pixel when it is needed. The results sit in function-local statics, so the first
 * call builds a picture and later calls share it. The clouds take another path: one table of puffs
 * drives both the pixels of Clouds() and the rows reported by CloudRows(), so the two must keep
 * using the same radius and squash rule.
 */
#include "src/menus/menu_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/mathf.h"
#include "engine/render/rect.h"

namespace rr {

using engine::Color;
using engine::Sprite;
using engine::Texture;

namespace {

constexpr int kIcon = 128;
constexpr float kPi = 3.14159265f;

// Coverage of a signed distance (negative inside) over about one pixel.
float cover(float d) {
  // The edge itself (d = 0) gives 0.5; half a pixel inside gives 1 and half a pixel outside gives
  // 0.
  return engine::Mathf::Clamp01(0.5f - d);
}

float circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
float box(float x, float y, float x0, float y0, float x1, float y1) {
  // Each of dx and dy is negative between its two sides. Inside, the larger one is the distance to
  // the nearest side: in a 10x10 box the point (2, 5) has dx -2 and dy -5, so the result is -2.
  // Outside, only the positive parts count, which rounds the distance at the corners.
  float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
  if (dx <= 0 && dy <= 0) return std::max(dx, dy);
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
}
float roundBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  // Shrinks the box by r and grows the distance back by r, so the corners round while the outer
  // size stays. r may be at most half the shorter side, or the inner box turns inside out.
  return box(x, y, x0 + r, y0 + r, x1 - r, y1 - r) - r;
}
// Distance to a segment minus half its width.
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // t is the nearest point along the segment, held to its ends, which gives the stroke round caps.
  // The two ends must differ, or this divides zero by zero.
  float t = engine::Mathf::Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - t * dx, py - t * dy) - halfWidth;
}

// Layers painted bottom to top; each gives a colour and a distance at a pixel centre.
struct Layer {
  Color color;
  std::function<float(float, float)> dist;
};

// Painted when first drawn, so a headless run never paints it.
std::shared_ptr<Sprite> paint(const char* name, std::vector<Layer> layers) {
  // The layers are moved into the callback because it runs after paint() has returned.
  auto tex = Texture::Deferred(kIcon, kIcon, [layers = std::move(layers)](Texture& tex) {
    for (int y = 0; y < kIcon; ++y)
      for (int x = 0; x < kIcon; ++x) {
        float fx = x + 0.5f, fy = y + 0.5f;
        Color out = Color::clear();
        for (const Layer& l : layers) {
          float a = cover(l.dist(fx, fy)) * l.color.a;
          if (a <= 0) continue;
          // "over" in straight alpha
          float oa = a + out.a * (1 - a);
          // The weighted colours are divided by the joint alpha, since the stored colour is not
          // premultiplied. White at coverage 0.5 over opaque black gives oa 1 and a mid grey of
          // 0.5.
          auto mix = [&](float c, float o) {
            return oa > 0 ? (c * a + o * out.a * (1 - a)) / oa : 0;
          };
          out = Color(mix(l.color.r, out.r), mix(l.color.g, out.g), mix(l.color.b, out.b), oa);
        }
        tex.SetPixel(x, y, out);
      }
  });
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

const Color kInk = Color::Hex(0x1d2b3a);
const Color kWhite = Color::white();

}  // namespace

const std::shared_ptr<Sprite>& MenuArt::Lock() {
  static auto s = paint(
      "lock",
      {
          {Color::Hex(0xdfe6ee),
           [](float x, float y) {
             // Taking the absolute distance turns the disc into a band 7 to each side of radius
             // 26, so from 19 to 33.
             float ring = std::fabs(circle(x, y, 64, 78, 26)) - 7;
             // Below y 78 the distance to a flat box on y = 0 is at least half a pixel, so its
             // coverage is 0 and the lower half of the ring vanishes. The two straight legs at x
             // 38 and 90 (64 minus and plus 26) carry on from the cut.
             return y < 78 ? std::max(ring, box(x, y, 0, 0, 128, 0)) : ring;
           }},
          {Color::Hex(0xdfe6ee), [](float x, float y) { return segment(x, y, 38, 78, 38, 60, 7); }},
          {Color::Hex(0xdfe6ee), [](float x, float y) { return segment(x, y, 90, 78, 90, 60, 7); }},
          {Color::Hex(0xf0b429),
           [](float x, float y) { return roundBox(x, y, 22, 12, 106, 72, 12); }},
          {Color::Hex(0x7a4e0b), [](float x, float y) { return circle(x, y, 64, 48, 9); }},
          {Color::Hex(0x7a4e0b), [](float x, float y) { return segment(x, y, 64, 48, 64, 28, 4); }},
      });
  return s;
}

const std::shared_ptr<Sprite>& MenuArt::Arrow() {
  static auto s = paint(
      "arrow", {
                   {kWhite, [](float x, float y) { return segment(x, y, 44, 22, 86, 64, 11); }},
                   {kWhite, [](float x, float y) { return segment(x, y, 86, 64, 44, 106, 11); }},
               });
  return s;
}

const std::shared_ptr<Sprite>& MenuArt::Star() {
  static auto s = paint(
      "star", {{Color::Hex(0xffd23f), [](float x, float y) {
                  float dx = x - 64, dy = y - 62;
                  float ang = std::atan2(dy, dx) + kPi / 2;
                  // Folds the angle into one of five 72-degree sectors. On a sector's edge k is 1
                  // and the radius is 58, a tip; in its middle k is cos(36 degrees) and the radius
                  // is 30, a notch. The added ten pi are 25 whole sectors and leave the fold
                  // unchanged.
                  float k = std::cos(kPi / 5) /
                            std::cos(std::fmod(std::fabs(ang) + kPi * 10, 2 * kPi / 5) - kPi / 5);
                  float r = 30 + 28 * (k - std::cos(kPi / 5)) / (1 - std::cos(kPi / 5));
                  return std::hypot(dx, dy) - r;
                }}});
  return s;
}

const std::shared_ptr<Sprite>& MenuArt::Home() {
  static auto s = paint(
      "home", {
                  {kWhite, [](float x, float y) { return segment(x, y, 18, 62, 64, 106, 9); }},
                  {kWhite, [](float x, float y) { return segment(x, y, 64, 106, 110, 62, 9); }},
                  {kWhite, [](float x, float y) { return roundBox(x, y, 32, 16, 96, 70, 6); }},
                  {kInk, [](float x, float y) { return roundBox(x, y, 54, 16, 74, 48, 4); }},
              });
  return s;
}

const std::shared_ptr<Sprite>& MenuArt::Gear() {
  static auto s =
      paint("gear", {
                        {kWhite,
                         [](float x, float y) {
                           float ang = std::atan2(y - 64, x - 64);
                           // The cosine passes 0.2 eight times per turn, giving eight teeth of
                           // radius 50 on a body of radius 40, each a little narrower than the gap
                           // beside it.
                           float teeth = std::cos(ang * 8) > 0.2f ? 50.0f : 40.0f;
                           return circle(x, y, 64, 64, teeth);
                         }},
                        {kInk, [](float x, float y) { return circle(x, y, 64, 64, 16); }},
                    });
  return s;
}

namespace {

constexpr int kCloudsWidth = 512, kCloudsHeight = 128;
struct Puff {
  float x, y, r;
};
constexpr Puff kPuffs[] = {{40, 50, 26},  {75, 62, 34},  {110, 50, 24}, {200, 70, 20},
                           {228, 82, 28}, {258, 70, 20}, {330, 46, 30}, {372, 60, 38},
                           {412, 48, 26}, {470, 88, 18}, {492, 80, 14}};
// Vertically a puff is squeezed by this much.
constexpr float kPuffSquash = 1.3f;

}  // namespace

const std::shared_ptr<Texture>& MenuArt::Clouds() {
  static auto t = [] {
    const int w = kCloudsWidth, h = kCloudsHeight;
    auto tex = Texture::Deferred(w, h, [](Texture& tex) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float a = 0;
          // Each puff is also tried one texture width to the left and right, so one that crosses
          // an edge carries on at the other and the band repeats without a seam.
          for (const Puff& p : kPuffs)
            for (float off : {-static_cast<float>(w), 0.0f, static_cast<float>(w)}) {
              // Scaling the vertical distance up flattens the puff: radius 26 reaches 26 pixels
              // sideways but only 20 up or down.
              float d = std::hypot(x + 0.5f - (p.x + off), (y + 0.5f - p.y) * kPuffSquash) - p.r;
              // Opacity climbs from 0 at the rim to full 6 units inside. Taking the maximum keeps
              // overlapping puffs from adding up to a brighter patch.
              a = std::max(a, engine::Mathf::Clamp01(-d / 6.0f));
            }
          tex.SetPixel(x, y, Color(1, 1, 1, a * 0.85f));
        }
    });
    tex->name = "clouds";
    tex->wrapMode = engine::TextureWrapMode::Repeat;
    return tex;
  }();
  return t;
}

engine::Vector2 MenuArt::CloudRows() {
  // Alpha is above 0 only inside a puff's radius.
  int first = kCloudsHeight, last = -1;
  for (int y = 0; y < kCloudsHeight; ++y)
    for (const Puff& p : kPuffs)
      if (std::abs(y + 0.5f - p.y) * kPuffSquash < p.r) {
        first = std::min(first, y);
        last = std::max(last, y);
      }
  // One row more on each side: linear filtering reads the row next to the sample.
  first = std::max(first - 1, 0);
  // Adds two because the result is one past the last row, beyond the extra row. With the present
  // puffs, rows 23 to 103 hold cloud, so the band runs from 22/128 to 105/128.
  last = std::min(last + 2, kCloudsHeight);
  return {static_cast<float>(first) / kCloudsHeight, static_cast<float>(last) / kCloudsHeight};
}

}  // namespace rr
