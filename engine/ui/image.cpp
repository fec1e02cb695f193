/*
 * Turns an element's rectangle and sprite into textured triangles. OnPopulateMesh settles which
 * rectangle to draw in and which part of the texture to show, then passes both to the builder for
 * the image's type, which appends to the vertex helper. The builders hand work to each other:
 * sliced falls back to simple when the sprite has no borders, and a bordered sprite filled from a
 * side goes through sliced with a shortened rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Maps a point of r to the matching point of uv. A side of zero length gives fraction 0 instead of
// a division by zero. With r starting at -100 and 200 wide, x = 50 gives tx = 0.75.
Vector2 uvAt(const Rect& r, const Rect& uv, float x, float y) {
  float tx = r.width != 0 ? (x - r.x) / r.width : 0, ty = r.height != 0 ? (y - r.y) / r.height : 0;
  return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}
}  // namespace

const std::shared_ptr<Texture>& Image::mainTexture() const {
  if (sprite && sprite->texture) return sprite->texture;
  return Texture::White();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform()->rect();
  Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  // Trims the rectangle about its centre to the sprite's proportions. A square sprite in a 200x100
  // rectangle (ratio 2 against 1) gets 100x100, starting 50 further right. The size checks keep
  // zero out of both divisions.
  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 &&
      r.width > 0 && r.height > 0) {
    float aspect = sprite->rect.width / sprite->rect.height;
    Vector2 c = r.center();
    if (r.width / r.height > aspect)
      r = Rect(c.x - r.height * aspect * 0.5f, r.y, r.height * aspect, r.height);
    else
      r = Rect(r.x, c.y - r.width / aspect * 0.5f, r.width, r.width / aspect);
  }
  switch (type) {
    case Type::Simple:
      simple(vh, r, uv);
      break;
    case Type::Sliced:
      sliced(vh, r, uv);
      break;
    case Type::Filled:
      filled(vh, r, uv);
      break;
  }
}

void Image::simple(VertexHelper& vh, const Rect& r, const Rect& uv) {
  vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), color, uv.xMin(), uv.yMin(), uv.xMax(),
             uv.yMax());
}

void Image::sliced(VertexHelper& vh, const Rect& r, const Rect& uv) {
  if (!sprite || (sprite->border.x <= 0 && sprite->border.y <= 0 && sprite->border.z <= 0 &&
                  sprite->border.w <= 0)) {
    simple(vh, r, uv);
    return;
  }
  const Canvas* c = canvas();
  float refPpu = c ? c->referencePixelsPerUnit : 100.0f;
  float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
  // Converts sprite pixels to canvas units: with a reference of 100, a sprite at 100 pixels per
  // unit and a multiplier of 2, a 20-pixel border is drawn 10 units wide.
  float toUnits = refPpu / (sprite->pixelsPerUnit * mult);
  float tw = static_cast<float>(sprite->texture->width()),
        th = static_cast<float>(sprite->texture->height());
  // Border sizes on screen (left, bottom, right, top) and in texture coordinates.
  float bl = sprite->border.x * toUnits, bb = sprite->border.y * toUnits,
        br = sprite->border.z * toUnits, bt = sprite->border.w * toUnits;
  // Too small a rectangle shrinks the borders evenly instead of overlapping them.
  float w = std::fabs(r.width), h = std::fabs(r.height);
  // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, which leaves no middle.
  if (bl + br > w && bl + br > 0) {
    float s = w / (bl + br);
    bl *= s, br *= s;
  }
  if (bb + bt > h && bb + bt > 0) {
    float s = h / (bb + bt);
    bb *= s, bt *= s;
  }
  float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // The texture is cut at the sprite's own border sizes, not the scaled ones, so a shrunken corner
  // still shows its whole picture.
  float us[4] = {uv.xMin(), uv.xMin() + sprite->border.x / tw, uv.xMax() - sprite->border.z / tw,
                 uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + sprite->border.y / th, uv.yMax() - sprite->border.w / th,
                 uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A missing border or a squeezed-out middle leaves a patch without area, which adds no
      // triangles.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      vh.AddRect(xs[i], ys[j], xs[i + 1], ys[j + 1], color, us[i], vs[j], us[i + 1], vs[j + 1]);
    }
}

void Image::filled(VertexHelper& vh, const Rect& r, const Rect& uv) {
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (!(amount > 0.0f)) return;  // NaN or empty: nothing drawn
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect f = r;
    if (fillMethod == FillMethod::Horizontal) {
      f.width = r.width * amount;
      // Keeps the right edge in place: a quarter of a 200-wide bar starts 150 in.
      if (fillOrigin == Right) f.x = r.xMax() - f.width;
    } else {
      f.height = r.height * amount;
      if (fillOrigin == Top) f.y = r.yMax() - f.height;
    }
    // A sprite with borders (a rounded bar) keeps them: the filled part ends as the
    // whole track does instead of being cut square through its curve.
    if (sprite && (sprite->border.x > 0 || sprite->border.z > 0 || sprite->border.y > 0 ||
                   sprite->border.w > 0)) {
      sliced(vh, f, uv);
      return;
    }
    // Texture coordinates are taken within the full rectangle, so a half-filled image shows half
    // the sprite rather than all of it squeezed.
    Vector2 a = uvAt(r, uv, f.xMin(), f.yMin()), b = uvAt(r, uv, f.xMax(), f.yMax());
    vh.AddRect(f.xMin(), f.yMin(), f.xMax(), f.yMax(), color, a.x, a.y, b.x, b.y);
    return;
  }
  // Radial: a fan from the centre to points on the border, with the rectangle's
  // corners included so its edges stay straight.
  Vector2 c = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw == 0 || hh == 0) return;
  static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStart[std::clamp(fillOrigin, 0, 3)] * kPi / 180.0f;
  // Angles grow counter-clockwise, hence the negative sweep for clockwise.
  float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  // Goes from the centre along angle a to whichever side is met first. A direction almost parallel
  // to a side would divide by nearly zero, so that side is put out of reach instead.
  auto border = [&](float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float tx = std::fabs(dx) > 1e-7f ? std::fabs(hw / dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-7f ? std::fabs(hh / dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vector2(c.x + dx * t, c.y + dy * t);
  };
  // Holds progress along the sweep from 0 to total, not absolute angles, so one ascending sort
  // gives the fan's order in both directions.
  std::vector<float> angles{0.0f};
  const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                 std::atan2(-hh, hw)};
  float total = std::fabs(sweep);
  for (float ca : cornerAngles) {
    // Progress along the sweep at which the border reaches this corner.
    float d = (ca - start) * (fillClockwise ? -1.0f : 1.0f);
    d = std::fmod(d, 2 * kPi);
    // fmod keeps the sign of its input, so negatives are lifted by a full turn. Clockwise from the
    // bottom (-90 degrees), a square's top-left corner at 135 gives -225, then 135.
    if (d < 0) d += 2 * kPi;
    if (d > 0 && d < total) angles.push_back(d);
  }
  angles.push_back(total);
  std::sort(angles.begin(), angles.end());
  float dir = fillClockwise ? -1.0f : 1.0f;
  uint32_t centre = static_cast<uint32_t>(vh.vertices.size());
  vh.AddVert({c.x, c.y, 0}, color, uvAt(r, uv, c.x, c.y));
  for (size_t i = 0; i < angles.size(); ++i) {
    Vector2 p = border(start + dir * angles[i]);
    vh.AddVert({p.x, p.y, 0}, color, uvAt(r, uv, p.x, p.y));
    // Border points start at centre + 1, so these are the previous point and the current one; the
    // first point has no predecessor and only opens the fan.
    if (i > 0)
      vh.AddTriangle(centre, centre + static_cast<uint32_t>(i),
                     centre + static_cast<uint32_t>(i) + 1);
  }
}

}  // namespace engine
