/*
 * Finds out whether a rectangle of texels has one colour by counting neighbouring pairs that
 * differ: with no such pair inside, the colours are equal. The constructor copies the texels and
 * builds two summed tables, so a query costs a few lookups whatever the size of the rectangle. The
 * object is a snapshot; Texture::uniformRegions builds a new one when the version changes.
 */
#include "engine/render/uniform_regions.h"

#include <cmath>

#include "engine/render/texture.h"

namespace engine {

UniformRegions::UniformRegions(const Texture& texture)
    : width_(texture.width()), height_(texture.height()) {
  const std::vector<uint8_t>& px = texture.rawData();
  size_t n = static_cast<size_t>(width_) * height_;
  texels_.resize(n);
  // Red goes in the lowest byte and alpha in the highest. Alpha-only texels count as white, as in
  // GetPixel.
  for (size_t i = 0; i < n; ++i)
    texels_[i] = texture.format() == TextureFormat::Alpha8
                     ? 0x00ffffffu | (static_cast<uint32_t>(px[i]) << 24)
                     : static_cast<uint32_t>(px[i * 4]) |
                           (static_cast<uint32_t>(px[i * 4 + 1]) << 8) |
                           (static_cast<uint32_t>(px[i * 4 + 2]) << 16) |
                           (static_cast<uint32_t>(px[i * 4 + 3]) << 24);
  // The additional zero row and column let the sums below read left and down without bounds
  // checks.
  const size_t stride = static_cast<size_t>(width_) + 1;
  right_.assign(stride * (height_ + 1), 0);
  above_.assign(stride * (height_ + 1), 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      uint32_t t = texels_[static_cast<size_t>(y) * width_ + x];
      // The last column has no right neighbour and the top row none above, so they count as no
      // difference.
      uint32_t r = x + 1 < width_ && texels_[static_cast<size_t>(y) * width_ + x + 1] != t;
      uint32_t a = y + 1 < height_ && texels_[static_cast<size_t>(y + 1) * width_ + x] != t;
      size_t i = (y + 1) * stride + (x + 1);
      right_[i] = r + right_[i - 1] + right_[i - stride] - right_[i - stride - 1];
      above_[i] = a + above_[i - 1] + above_[i - stride] - above_[i - stride - 1];
    }
}

uint32_t UniformRegions::sum(const std::vector<uint32_t>& table, int x0, int y0, int x1,
                             int y1) const {
  // A one-texel-wide range has no horizontal pairs and arrives here with x1 < x0.
  if (x1 < x0 || y1 < y0) return 0;
  const size_t stride = static_cast<size_t>(width_) + 1;
  // Unsigned wrap-around in the intermediate steps cancels out, so the result is exact.
  return table[(y1 + 1) * stride + (x1 + 1)] - table[y0 * stride + (x1 + 1)] -
         table[(y1 + 1) * stride + x0] + table[y0 * stride + x0];
}

bool UniformRegions::UniformColour(float u0, float v0, float u1, float v1, bool repeat,
                                   uint32_t& colour) const {
  if (!(std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1)))
    return false;
  // Mirrored images pass their coordinates in reverse.
  if (u1 < u0) std::swap(u0, u1);
  if (v1 < v0) std::swap(v0, v1);
  // The texels a bilinear lookup blends, with a little room for rounding.
  const float slack = 0.01f;
  // With width 64, u from 0.25 to 0.5 gives floor(15.49) = 15 and floor(31.51) + 1 = 32, so texels
  // 15 to 32 are checked.
  double fx0 = std::floor(u0 * width_ - 0.5f - slack),
         fx1 = std::floor(u1 * width_ - 0.5f + slack) + 1;
  double fy0 = std::floor(v0 * height_ - 0.5f - slack),
         fy1 = std::floor(v1 * height_ - 0.5f + slack) + 1;
  if (repeat && (fx0 < 0 || fy0 < 0 || fx1 > width_ - 1 || fy1 > height_ - 1)) return false;
  // Clamps while still a double, because casting a huge coordinate to int would be undefined.
  auto clampTo = [](double v, int hi) { return static_cast<int>(v < 0 ? 0 : (v > hi ? hi : v)); };
  int x0 = clampTo(fx0, width_ - 1), x1 = clampTo(fx1, width_ - 1);
  int y0 = clampTo(fy0, height_ - 1), y1 = clampTo(fy1, height_ - 1);
  // The upper bounds stop one short so that pairs reaching outside the rectangle are not counted.
  if (sum(right_, x0, y0, x1 - 1, y1) != 0 || sum(above_, x0, y0, x1, y1 - 1) != 0) return false;
  colour = texels_[static_cast<size_t>(y0) * width_ + x0];
  return true;
}

}  // namespace engine
