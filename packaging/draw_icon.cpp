// Draws the game's icon at the sizes desktops ask for: a glowing checkpoint ring over a
// forest hill with a bike riding through it, in the game's flat colours. Each size is
// drawn afresh from shapes (not scaled down from a large picture), so small icons stay
// sharp. Usage: draw_icon OUTDIR NAME SIZE... writes OUTDIR/SIZExSIZE/apps/NAME.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba over(Rgba top, Rgba under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

Rgba rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Distance from p to the segment ab.
float segment(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Signed distance to a rounded square filling [m, 1 - m] with corner radius r.
float roundedSquare(float x, float y, float m, float r) {
  float qx = std::abs(x - 0.5f) - (0.5f - m - r), qy = std::abs(y - 0.5f) - (0.5f - m - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The icon at one point of the unit square, y down.
Rgba paint(float x, float y) {
  if (roundedSquare(x, y, 0.04f, 0.19f) > 0) return {0, 0, 0, 0};
  Rgba sky = rgb(64 + int(110 * y), 146 + int(70 * y), 222 + int(20 * y));
  Rgba c = sky;
  // Ring glow behind the hills, then the hills.
  float ringR = 0.27f, ringW = 0.055f, cx = 0.5f, cy = 0.44f;
  float fromRing = std::abs(std::hypot(x - cx, y - cy) - ringR);
  c = over(rgb(255, 236, 150, 0.55f * std::exp(-fromRing * 18)), c);
  if (y > 0.70f - 0.06f * std::sin(x * 5.5f + 0.6f)) c = rgb(52, 122, 66);
  if (y > 0.80f + 0.03f * std::sin(x * 7.0f)) c = rgb(96, 164, 72);
  // The ring: gold with a lighter band inside.
  if (fromRing < ringW) c = fromRing < ringW * 0.35f ? rgb(255, 226, 120) : rgb(246, 180, 34);
  // The bike, riding right, its front wheel lifted through the ring.
  const Rgba tyre = rgb(32, 32, 38), body = rgb(214, 52, 46), rider = rgb(40, 44, 52);
  float rwx = 0.34f, rwy = 0.74f, fwx = 0.64f, fwy = 0.68f, wr = 0.085f, wt = 0.032f;
  auto near = [&](float d, float w) { return d < w; };
  if (near(std::abs(std::hypot(x - rwx, y - rwy) - wr), wt) ||
      near(std::abs(std::hypot(x - fwx, y - fwy) - wr), wt))
    c = tyre;
  if (near(segment(x, y, rwx, rwy, 0.46f, 0.60f), 0.035f) ||
      near(segment(x, y, 0.42f, 0.58f, 0.60f, 0.55f), 0.05f))
    c = body;
  if (near(segment(x, y, 0.60f, 0.55f, fwx, fwy), 0.022f)) c = rgb(92, 96, 108);
  if (near(segment(x, y, 0.45f, 0.55f, 0.53f, 0.42f), 0.042f) ||
      near(segment(x, y, 0.53f, 0.43f, 0.60f, 0.50f), 0.024f))
    c = rider;
  if (std::hypot(x - 0.55f, y - 0.36f) < 0.052f) c = body;
  // A thin darker rim keeps the shape apart from light backgrounds.
  float edge = -roundedSquare(x, y, 0.04f, 0.19f);
  if (edge < 0.012f) c = over(rgb(20, 40, 70, 0.45f), c);
  return c;
}

bool drawIcon(const std::filesystem::path& file, int size) {
  // More samples per pixel where pixels are few.
  int n = size <= 64 ? 8 : 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          Rgba s = paint((px + (sx + 0.5f) / n) / size, (py + (sy + 0.5f) / n) / size);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      unsigned char* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v * 255)); };
      p[0] = a > 0 ? byte(r / a) : 0;
      p[1] = a > 0 ? byte(g / a) : 0;
      p[2] = a > 0 ? byte(b / a) : 0;
      p[3] = byte(a / (n * n));
    }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: draw_icon OUTDIR NAME SIZE...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    auto file = std::filesystem::path(argv[1]) / dim / "apps" / (std::string(argv[2]) + ".png");
    if (size <= 0 || !drawIcon(file, size)) {
      std::fprintf(stderr, "draw_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
