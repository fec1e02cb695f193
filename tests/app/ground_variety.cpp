// Reads a screenshot of a ride and fails unless the ground beside the bike varies in
// colour across the picture: the mean brightness of 16-pixel blocks left and right of the
// bike, between the horizon and the gauges, must spread by more than a flat shade's.
// Usage: ground_variety SCREENSHOT.png
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ground_variety SCREENSHOT.png\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "%s: %s\n", argv[1], stbi_failure_reason());
    return 2;
  }
  // In 1280 x 720 reference pixels, top-left origin: the ground to either side of the bike.
  const float sx = w / 1280.0f, sy = h / 720.0f;
  const int regions[2][4] = {{30, 420, 470, 590}, {810, 420, 1250, 590}};
  std::vector<double> means;
  for (const auto& r : regions)
    for (int by = static_cast<int>(r[1] * sy); by + 16 <= static_cast<int>(r[3] * sy); by += 16)
      for (int bx = static_cast<int>(r[0] * sx); bx + 16 <= static_cast<int>(r[2] * sx); bx += 16) {
        double sum = 0;
        for (int y = by; y < by + 16; ++y)
          for (int x = bx; x < bx + 16; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
          }
        means.push_back(sum / 256.0);
      }
  stbi_image_free(px);
  if (means.empty()) {
    std::fprintf(stderr, "%s: picture too small\n", argv[1]);
    return 2;
  }
  double mean = 0, var = 0;
  for (double m : means) mean += m;
  mean /= means.size();
  for (double m : means) var += (m - mean) * (m - mean);
  double spread = std::sqrt(var / means.size());
  // A ground of one flat shade spreads by about 0 to 4 (a few facets and props).
  const double least = 5.0;
  std::printf("%s: ground brightness spreads by %.1f (at least %.1f wanted)\n", argv[1], spread,
              least);
  return spread >= least ? 0 : 1;
}
