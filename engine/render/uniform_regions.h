#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// Answers, in constant time, whether every texel a bilinear lookup could read inside a
// rectangle of texture coordinates has one and the same colour. Flat parts of UI
// pictures (the middle of a rounded panel, a plain fill) are then drawn without a
// texture lookup, which the software rasteriser pays for on every pixel.
class UniformRegions {
 public:
  explicit UniformRegions(const Texture& texture);

  // The colour packed as PackColor does, when the region [u0,u1] x [v0,v1] reads a
  // single colour; false when it does not, or reaches past the edge of a repeating
  // texture.
  bool UniformColour(float u0, float v0, float u1, float v1, bool repeat, uint32_t& colour) const;

  // Larger pictures (font atlases, photos) are not worth the tables.
  static constexpr int kMaxTexels = 256 * 256;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> texels_;
  // Prefix sums over (x, y) of "differs from the right neighbour" and "differs from the
  // neighbour above", (width + 1) x (height + 1) each.
  std::vector<uint32_t> right_, above_;

  uint32_t sum(const std::vector<uint32_t>& table, int x0, int y0, int x1, int y1) const;
};

}  // namespace engine
