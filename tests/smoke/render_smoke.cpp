// Windowed check of the drawing path (run under Xvfb by ctest): opens a real window,
// draws the demo scene, writes a screenshot and checks what is on it.
//
//   render_smoke --out FILE [--frames N]   smoke test (exit 0 when the picture is right)
//   render_smoke --gles ...                the same in an OpenGL ES 3.0 context (WebGL 2's)
//   render_smoke --fps SECONDS             frames per second of the demo scene, vsync off
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/desktop/sdl_window.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/scenes/demo_scene.h"

using namespace engine;

namespace {

// A picture read back from the window, four bytes per pixel, row after row from the bottom up,
// which is how the button checks index it. at() does no range check, so callers keep x and y
// within w and h; the cast makes the index arithmetic run in size_t rather than int.
struct Pixels {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Compares red, green and blue and ignores alpha. Rounding turns a channel of 0.18 (45.9 of 255)
// into 46; with a tolerance of 6, values from 40 to 52 then match.
bool near(const uint8_t* px, Color c, int tolerance) {
  auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(px[0] - ch(c.r)) <= tolerance && std::abs(px[1] - ch(c.g)) <= tolerance &&
         std::abs(px[2] - ch(c.b)) <= tolerance;
}

// The step is a fixed 1/60 s whatever the real time taken, so the default 90 frames advance the
// scene by 1.5 s.
void frame() {
  Window::PollEvents();
  MainLoop::Frame(1.0f / 60.0f);
  Window::Present();
}

int fail(const std::string& why) {
  std::fprintf(stderr, "render_smoke: FAIL: %s\n", why.c_str());
  return 1;
}

// Saves the screenshot before any check on the picture, so a run that fails those checks still
// leaves a file to look at. The size comparison must come before the button checks, since it lets
// screen coordinates index the pixels directly.
int smoke(const std::string& out, int frames) {
  for (int i = 0; i < frames; ++i) frame();
  if (!Window::SaveScreenshot(out)) return fail("no screenshot written to " + out);
  Pixels p;
  if (!Window::ReadPixels(p.rgba, p.w, p.h)) return fail("pixels cannot be read back");
  if (p.w != Screen::width() || p.h != Screen::height())
    return fail("window size differs from Screen");

  // Not blank: many colours and real contrast.
  std::set<uint32_t> colours;
  double sum = 0, sumSq = 0;
  for (int y = 0; y < p.h; y += 4)
    for (int x = 0; x < p.w; x += 4) {
      const uint8_t* px = p.at(x, y);
      // Five bits per channel are kept, so 200 and 207 count as one shade (both give 25) and
      // slight noise does not pass for many colours.
      colours.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
      double l = 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2];
      sum += l;
      sumSq += l * l;
    }
  double n = static_cast<double>((p.h / 4) * (p.w / 4));
  // The spread is the root of the mean square minus the squared mean. Rounding can push that
  // difference just below zero on a flat picture, and max() keeps the root from becoming NaN.
  double sd = std::sqrt(std::max(0.0, sumSq / n - (sum / n) * (sum / n)));
  std::printf("render_smoke: %zu colours, luminance spread %.1f\n", colours.size(), sd);
  if (colours.size() < 64 || sd < 12) return fail("the picture looks blank");

  // The button's colour where layout says the button is, and not just below it.
  GameObject* btn = GameObject::Find(rr::kDemoButtonName);
  if (!btn) return fail("no demo button");
  Rect r = btn->GetComponent<RectTransform>()->screenRect();
  const Color expected = Color::Hex(0x2e9e5b);
  int inside = 0;
  const float fx[3] = {0.1f, 0.9f, 0.5f}, fy[3] = {0.5f, 0.5f, 0.15f};
  for (int i = 0; i < 3; ++i) {
    int x = static_cast<int>(r.x + r.width * fx[i]), y = static_cast<int>(r.y + r.height * fy[i]);
    // A sample outside the window is skipped and not counted, so a button partly off the screen
    // can fail the test for three.
    if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
    const uint8_t* px = p.at(x, y);
    std::printf("render_smoke: button sample (%d, %d) = %d %d %d\n", x, y, px[0], px[1], px[2]);
    if (near(px, expected, 6)) ++inside;
  }
  if (inside < 3) return fail("the button's colour is not where its rectangle is");
  int outside = 0;
  // A probe that would fall below row 0 or left of column 0 is left out. Upper bounds need no test
  // here: the three samples that passed already prove the centre column and row to be inside the
  // picture.
  const int below = static_cast<int>(r.y) - 12, left = static_cast<int>(r.x) - 40;
  if (below >= 0 && near(p.at(static_cast<int>(r.center().x), below), expected, 6)) ++outside;
  if (left >= 0 && near(p.at(left, static_cast<int>(r.center().y)), expected, 6)) ++outside;
  if (outside > 0) return fail("the button's colour is also outside its rectangle");

  // A click through the event system rewrites the status text.
  EventSystem::Click(r.center());
  frame();
  Text* status = GameObject::Find(rr::kDemoStatusName)->GetComponent<Text>();
  if (status->text == rr::kDemoStatusStart) return fail("the click did not reach the button");
  std::printf("render_smoke: ok (%s)\n", out.c_str());
  return 0;
}

int fps(float seconds) {
  for (int i = 0; i < 30; ++i) frame();  // glyphs baked, meshes uploaded
  DrawList scratch;
  auto t0 = std::chrono::steady_clock::now();
  int frames = 0;
  double buildSeconds = 0;
  while (std::chrono::duration<float>(std::chrono::steady_clock::now() - t0).count() < seconds) {
    auto b0 = std::chrono::steady_clock::now();
    // This extra draw list is built only to time it, but it runs inside the measured span, so the
    // frame rate includes its cost.
    Renderer::instance().BuildDrawList(scratch);
    buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
    frame();
    ++frames;
  }
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const DrawList& l = Renderer::instance().lastDrawList();
  std::printf(
      "demo scene %dx%d: %.1f frames per second (%d frames in %.2f s); draw list %.3f ms; "
      "%d renderers drawn in %d batches, %d triangles, %d particles, %zu UI triangles\n",
      Screen::width(), Screen::height(), frames / t, frames, t, buildSeconds / frames * 1000.0,
      l.stats.renderersVisible, l.stats.batches, l.stats.triangles, l.stats.particles,
      l.ui.triangleCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "demo_smoke.png";
  int frames = 90;
  float fpsSeconds = 0;
  bool glEs = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--gles") {
      glEs = true;
      continue;
    }
    // Every option but --gles takes a value, so one at the very end stops the parsing. An unknown
    // option swallows the argument after it as well.
    if (i + 1 >= argc) break;
    if (a == "--out") out = argv[i + 1];
    if (a == "--frames") frames = std::atoi(argv[i + 1]);
    if (a == "--fps") fpsSeconds = static_cast<float>(std::atof(argv[i + 1]));
    ++i;
  }
  WindowOptions o;
  // Waiting for the display would cap the rate being measured.
  o.vsync = fpsSeconds <= 0;
  o.resizable = false;
  o.glEs = glEs;
  if (!SdlWindow::get().Open(o)) return fail("no window (is a display there?)");
  Window::Use(&SdlWindow::get());
  rr::RegisterDemoScene();
  SceneManager::LoadScene("demo");
  int rc = fpsSeconds > 0 ? fps(fpsSeconds) : smoke(out, frames);
  Window::Close();
  return rc;
}
