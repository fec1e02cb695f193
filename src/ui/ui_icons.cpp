/*
 * Turns small distance formulas into 128 by 128 sprites. Each accessor builds its sprite on its
 * first call through icon(), which gives the texture a paint function to run later. That function
 * gets a Painter and lays shapes down in order, later ones over earlier ones. A shape is a lambda
 * returning the signed distance at a point, and cover() turns that into a soft edge. Coordinates
 * are in pixels with y growing upwards.
 */
#include "src/ui/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace rr {

using engine::Color;

namespace {

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Signed distances in pixels; negative inside. Coverage of a pixel is 0.5 - d.
float circleD(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
float ringD(float x, float y, float cx, float cy, float r, float w) {
  // The stroke straddles r, half of w on each side: r 44 with w 16 covers radii 36 to 52.
  return std::fabs(circleD(x, y, cx, cy, r)) - w * 0.5f;
}
float boxD(float x, float y, float x0, float y0, float x1, float y1, float round) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The half sizes shrink by the corner radius, which the return line gives back, so rounding
  // never pushes the box past its given sides. A bar from x 34 to 56 with round 6 has hx 5, and
  // its centre reads -5 - 6 = -11, half its width.
  float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - round;
}
float segmentD(float x, float y, float ax, float ay, float bx, float by, float w) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // Clamping keeps the nearest point on the segment, which gives the stroke round ends. The two
  // end points must differ, or this divides by zero.
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - w * 0.5f;
}
// Arc of a ring between two angles (degrees, counter-clockwise from +x).
float arcD(float x, float y, float cx, float cy, float r, float w, float a0, float a1) {
  // atan2 answers within -180 to 180, so a0 and a1 must lie in that range with a0 below a1; one
  // call can't describe an arc that crosses 180.
  float a = std::atan2(y - cy, x - cx) * 180.0f / kPi;
  if (a < a0 || a > a1) {
    float e0x = cx + r * std::cos(a0 * kPi / 180), e0y = cy + r * std::sin(a0 * kPi / 180);
    float e1x = cx + r * std::cos(a1 * kPi / 180), e1y = cy + r * std::sin(a1 * kPi / 180);
    // Beyond the angles the nearer end point decides, which rounds the arc's ends.
    return std::min(std::hypot(x - e0x, y - e0y), std::hypot(x - e1x, y - e1y)) - w * 0.5f;
  }
  return ringD(x, y, cx, cy, r, w);
}
// Convex polygon as the largest distance to its edges (counter-clockwise points).
float triangleD(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto edge = [&](float px, float py, float qx, float qy) {
    float ex = qx - px, ey = qy - py, len = std::hypot(ex, ey);
    // Cross product over edge length: the distance to the edge's line, negative on its left.
    // Points given clockwise would make the inside positive and the shape would vanish.
    return ((x - px) * ey - (y - py) * ex) / len;
  };
  return std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
}

float cover(float d) {
  // A pixel centred on the outline gets half cover; full cover starts half a pixel inside and none
  // is left half a pixel outside.
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

struct Painter {
  engine::Texture& tex;
  // Lays a shape over what is there (source-over). Every distance here changes by at
  // most one pixel per pixel moved, so one reading at a block's centre tells a block
  // wholly outside the shape (skipped) or wholly inside it (full cover), with a pixel
  // to spare for rounding; only blocks on the edge read the distance per pixel.
  void fill(const std::function<float(float, float)>& dist, Color c) {
    // Must divide kSize, or the last blocks would run past the texture; 128 / 8 gives 16 blocks a
    // side.
    constexpr int kBlock = 8;
    // About 7.16: 5.66 from a block's centre to its corner, 0.5 for the soft edge and 1 to spare.
    const float reach = kBlock * 0.5f * std::sqrt(2.0f) + 0.5f + 1.0f;
    for (int by = 0; by < kSize; by += kBlock)
      for (int bx = 0; bx < kSize; bx += kBlock) {
        float centre = dist(bx + kBlock * 0.5f, by + kBlock * 0.5f);
        if (centre > reach) continue;
        bool inside = centre < -reach;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            float a = (inside ? 1.0f : cover(dist(x + 0.5f, y + 0.5f))) * c.a;
            // Besides saving work, this keeps outA above zero for the divisions below.
            if (a <= 0.0f) continue;
            Color under = tex.GetPixel(x, y);
            float outA = a + under.a * (1 - a);
            // Colours are stored without their alpha multiplied in, hence the division. White at
            // half cover on a transparent pixel gives 0.5 / 0.5 = 1, so soft edges stay white
            // instead of turning grey.
            Color out{(c.r * a + under.r * under.a * (1 - a)) / outA,
                      (c.g * a + under.g * under.a * (1 - a)) / outA,
                      (c.b * a + under.b * under.a * (1 - a)) / outA, outA};
            tex.SetPixel(x, y, out);
          }
      }
  }
};

// Painted when first drawn (or read): a headless run never pays for the pictures.
std::shared_ptr<engine::Sprite> icon(const std::string& name, void (*paint)(Painter&)) {
  // The callback can run long after icon() has returned, so it captures the paint function pointer
  // by value.
  auto tex = engine::Texture::Deferred(kSize, kSize, [paint](engine::Texture& t) {
    Painter p{t};
    paint(p);
  });
  tex->name = name;
  auto s = engine::Sprite::Create(tex);
  s->name = name;
  return s;
}

const Color kWhite = Color::white();

void paintCoin(Painter& p) {
  float c = kSize / 2.0f;
  // This darker disc sits 4 pixels lower than the next one, so only a crescent at the foot stays
  // visible, as the coin's thickness.
  p.fill([&](float x, float y) { return circleD(x, y, c, c - 2, 58); }, Color::Hex(0xB07A12));
  p.fill([&](float x, float y) { return circleD(x, y, c, c + 2, 58); }, Color::Hex(0xF2B61F));
  p.fill([&](float x, float y) { return circleD(x, y, c, c + 2, 44); }, Color::Hex(0xFFD34D));
  p.fill([&](float x, float y) { return ringD(x, y, c, c + 2, 44, 4); }, Color::Hex(0xD99A14));
  // A raised bar in the middle and a glint at the top left.
  p.fill([&](float x, float y) { return boxD(x, y, c - 9, c - 24, c + 9, c + 28, 6); },
         Color::Hex(0xE8A817));
  p.fill([&](float x, float y) { return circleD(x, y, c - 26, c + 28, 9); }, Color(1, 1, 1, 0.55f));
}

void speaker(Painter& p) {
  p.fill([](float x, float y) { return boxD(x, y, 18, 46, 44, 82, 4); }, kWhite);
  // The tip at x 34 lies inside the box, which ends at 44, and the bar below starts at 60, before
  // the cone ends at 70; the overlaps leave no seams.
  p.fill([](float x, float y) { return triangleD(x, y, 34, 64, 70, 24, 70, 104); }, kWhite);
  p.fill([](float x, float y) { return boxD(x, y, 60, 24, 72, 104, 3); }, kWhite);
}

void paintSoundOn(Painter& p) {
  speaker(p);
  // Both waves are centred on the speaker's right side, x 72. Their bands cover radii 15.5 to 24.5
  // and 33.5 to 42.5, so the outer one ends at 114.5, within the picture.
  p.fill([](float x, float y) { return arcD(x, y, 72, 64, 20, 9, -45, 45); }, kWhite);
  p.fill([](float x, float y) { return arcD(x, y, 72, 64, 38, 9, -45, 45); }, kWhite);
}

void paintSoundOff(Painter& p) {
  speaker(p);
  // The strokes cross at (100, 64); with their round ends they begin at x 79, clear of the
  // speaker's edge at 72.
  p.fill([](float x, float y) { return segmentD(x, y, 84, 46, 116, 82, 10); }, kWhite);
  p.fill([](float x, float y) { return segmentD(x, y, 84, 82, 116, 46, 10); }, kWhite);
}

void paintControlButtons(Painter& p) {
  float c = kSize / 2.0f;
  // Four arrow pads round a centre.
  p.fill([&](float x, float y) { return triangleD(x, y, c, 118, c - 20, 88, c + 20, 88); }, kWhite);
  // The order of the corners changes from pad to pad so that each triangle stays
  // counter-clockwise, as triangleD needs.
  p.fill([&](float x, float y) { return triangleD(x, y, c, 10, c + 20, 40, c - 20, 40); }, kWhite);
  p.fill([&](float x, float y) { return triangleD(x, y, 10, c, 40, c - 20, 40, c + 20); }, kWhite);
  p.fill([&](float x, float y) { return triangleD(x, y, 118, c, 88, c + 20, 88, c - 20); }, kWhite);
  p.fill([&](float x, float y) { return circleD(x, y, c, c, 14); }, kWhite);
}

void paintControlTilt(Painter& p) {
  float c = kSize / 2.0f;
  // A phone held on its side, tipped, with motion arcs.
  float a = -18.0f * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
  // Turns the sample point, not the shape, so the phone appears turned the other way: -18 degrees
  // here tips it 18 counter-clockwise. A rotation keeps distances, so the block test in fill still
  // holds.
  auto rot = [&](float x, float y, float& rx, float& ry) {
    float dx = x - c, dy = y - c;
    rx = c + dx * ca - dy * sa;
    ry = c + dx * sa + dy * ca;
  };
  p.fill(
      [&](float x, float y) {
        float rx, ry;
        rot(x, y, rx, ry);
        // The absolute value turns the filled box into an outline, 4.5 pixels to each side of its
        // edge.
        return std::fabs(boxD(rx, ry, 22, 40, 106, 88, 10)) - 4.5f;
      },
      kWhite);
  p.fill(
      [&](float x, float y) {
        float rx, ry;
        rot(x, y, rx, ry);
        return circleD(rx, ry, 96, c, 5);
      },
      kWhite);
  p.fill([&](float x, float y) { return arcD(x, y, c, c, 58, 7, 110, 150); }, kWhite);
  // Exactly half a turn from the arc above: 110 - 180 = -70 and 150 - 180 = -30.
  p.fill([&](float x, float y) { return arcD(x, y, c, c, 58, 7, -70, -30); }, kWhite);
}

void paintPause(Painter& p) {
  // The two bars mirror each other about x 64, with 16 pixels between them.
  p.fill([](float x, float y) { return boxD(x, y, 34, 24, 56, 104, 6); }, kWhite);
  p.fill([](float x, float y) { return boxD(x, y, 72, 24, 94, 104, 6); }, kWhite);
}

void paintRing(Painter& p) {
  float c = kSize / 2.0f;
  p.fill([&](float x, float y) { return ringD(x, y, c, c, 44, 16); }, kWhite);
  p.fill([&](float x, float y) { return circleD(x, y, c, c, 12); }, Color(1, 1, 1, 0.6f));
}

void paintClock(Painter& p) {
  float c = kSize / 2.0f;
  // Lowered by 4 to make room for the knob: the ring's top is at 60 + 52 = 112, so the knob,
  // starting at 110, overlaps it by 2.
  p.fill([&](float x, float y) { return ringD(x, y, c, c - 4, 46, 12); }, kWhite);
  p.fill([&](float x, float y) { return boxD(x, y, c - 10, 110, c + 10, 122, 4); }, kWhite);
  p.fill([&](float x, float y) { return segmentD(x, y, c, c - 4, c, c + 26, 9); }, kWhite);
  p.fill([&](float x, float y) { return segmentD(x, y, c, c - 4, c + 20, c - 16, 9); }, kWhite);
}

void paintCountdownRing(Painter& p) {
  float c = kSize / 2.0f;
  // The outer radius is 54 + 8 = 62, which leaves 2 pixels to the picture's border for the soft
  // edge.
  p.fill([&](float x, float y) { return ringD(x, y, c, c, 54, 16); }, kWhite);
}

// A rounded screen with a play triangle: the mark of every button that plays a video.
void paintVideo(Painter& p) {
  p.fill(
      [](float x, float y) {
        // The larger of one distance and another negated cuts the second shape out of the first,
        // leaving a frame 12 pixels thick. The result still changes by at most one per pixel, as
        // fill requires.
        return std::max(boxD(x, y, 8, 22, 120, 106, 18), -boxD(x, y, 20, 34, 108, 94, 8));
      },
      kWhite);
  p.fill([](float x, float y) { return triangleD(x, y, 48, 38, 92, 64, 48, 90); }, kWhite);
}

void paintPointer(Painter& p) {
  // A chunky arrowhead pointing up, with a notch so it reads as a pointer, not a triangle.
  p.fill(
      [](float x, float y) {
        // The same cut as in paintVideo. The notch's base lies at y 0, below the arrow's foot at
        // 18, so the notch is open at the bottom and reaches up to 52.
        return std::max(triangleD(x, y, 64, 122, 10, 18, 118, 18),
                        -triangleD(x, y, 64, 52, 30, 0, 98, 0));
      },
      kWhite);
}

}  // namespace

const std::shared_ptr<engine::Sprite>& UiIcons::Coin() {
  // A function-local static is built once, even with several threads calling, and holds its share
  // until the program ends, so the returned reference stays valid. The accessors below work the
  // same way.
  static const auto s = icon("coin", paintCoin);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::SoundOn() {
  static const auto s = icon("sound_on", paintSoundOn);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::SoundOff() {
  static const auto s = icon("sound_off", paintSoundOff);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::ControlButtons() {
  static const auto s = icon("control_buttons", paintControlButtons);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::ControlTilt() {
  static const auto s = icon("control_tilt", paintControlTilt);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::Pause() {
  static const auto s = icon("pause", paintPause);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::Ring() {
  static const auto s = icon("ring", paintRing);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::Clock() {
  static const auto s = icon("clock", paintClock);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::Video() {
  static const auto s = icon("video", paintVideo);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::Pointer() {
  static const auto s = icon("pointer", paintPointer);
  return s;
}
const std::shared_ptr<engine::Sprite>& UiIcons::CountdownRing() {
  static const auto s = icon("countdown_ring", paintCountdownRing);
  return s;
}

}  // namespace rr
