// Cost of drawing a level's worth of scene: building the frame's draw list headless
// (culling, batching, the UI), and whole windowed frames when a display is there
// (run under xvfb-run for Mesa's software renderer at 1280x720).
//
//   bench_render_frame                                  draw list only (windowed skips)
//   xvfb-run -s "-screen 0 1280x720x24" bench_render_frame   both
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/backends/desktop/sdl_window.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Stays within -4..4. The terrain mesh and the object placement both use it, so trees and rocks
// follow the ground. At x = 0 the sine is 0, so the centre line is flat at height 0 for every z.
float height(float x, float z) {
  return 4 * std::sin(x * 0.03f) * std::cos(z * 0.027f);
}

// A HUD label rewritten every frame, like the level timer.
class Ticker : public Component {
 public:
  Text* text = nullptr;
  void Update() override { text->text = std::to_string(Time::frameCount % 1000) + " s"; }
};

// One anchor point serves as both anchors and the pivot, so the widget keeps its fixed size and
// pos is the offset between matching points of parent and widget. With anchor {0, 1} and pos {20,
// -20}, the panel's top left corner sits 20 in from the parent's top left corner on both axes.
RectTransform* widget(const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                      Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return rt;
}

// A riding level: terrain, 150 trees (300 renderers), rocks, 20 rings, 60 coins,
// exhaust particles and a HUD of panels, texts and buttons.
void buildLevel() {
  World::Reset();
  RenderSettings::fog = true;
  RenderSettings::fogStartDistance = 60;
  RenderSettings::fogEndDistance = 220;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->setPosition({0, 6, -110});
  cam->transform()->LookAt(Vector3(0, 2, -60));
  cam->AddComponent<Camera>()->farClipPlane = 400;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(Quaternion::Euler(50, -30, 0));
  Light* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;

  auto white = Material::Create(Color::white());
  GameObject* t = GameObject::Create("Terrain");
  t->AddComponent<MeshRenderer>(Mesh::TerrainGrid(256, 256, 64, height,
                                                  [](float, float, float h, Vector3) {
                                                    return Color::Lerp(Color::Hex(0x5f9e3c),
                                                                       Color::Hex(0x86b84a), h / 4);
                                                  }),
                                white);
  auto trunk = Mesh::Cylinder(0.3f, 3, 6, Color::Hex(0x6b4a2e));
  auto crown = Mesh::Sphere(1.6f, 7, 5, Color::Hex(0x2f7a3a));
  auto rock = Mesh::Sphere(1, 6, 4, Color::Hex(0x8c8a86));
  for (int i = 0; i < 150; ++i) {
    // Multiplying by a number coprime to the modulus scatters the trees without a random
    // generator, so every run draws the same scene. Tree 1 lands at x = 73 - 100 = -27, z = 131 -
    // 120 = 11; tree 2 at x = 46, z = 262 % 240 - 120 = -98.
    float x = ((i * 73) % 200) - 100.0f, z = ((i * 131) % 240) - 120.0f;
    // Keeps the lane of rings and coins clear: an x of -5..5 moves to 7..17.
    if (std::fabs(x) < 6) x += 12;
    GameObject* tr = GameObject::Create("Tree");
    tr->transform()->setPosition({x, height(x, z) + 1.5f, z});
    tr->AddComponent<MeshRenderer>(trunk, white);
    GameObject* cr = GameObject::Create("Crown", tr->transform());
    // Relative to the trunk, which itself stands 1.5 above the ground, so the crown's origin is
    // 3.7 above it. The mesh pair and the material are shared by all trees rather than made per
    // tree.
    cr->transform()->setLocalPosition({0, 2.2f, 0});
    cr->AddComponent<MeshRenderer>(crown, white);
  }
  for (int i = 0; i < 40; ++i) {
    // Unlike the trees, rocks may lie in the lane: x covers -30..29 while z steps by 6 from -120
    // to 114.
    float x = ((i * 37) % 60) - 30.0f, z = i * 6.0f - 120;
    GameObject* r = GameObject::Create("Rock");
    r->transform()->setPosition({x, height(x, z), z});
    r->AddComponent<MeshRenderer>(rock, white);
  }
  auto ring = Mesh::Torus(2.2f, 0.22f, 28, 8);
  auto ringMat = Material::Create(Color::Hex(0xffc83a));
  ringMat->emissionColor = Color::Hex(0x3a2c06);
  auto coin = Mesh::Cylinder(0.5f, 0.12f, 16);
  auto coinMat = Material::Create(Color::Hex(0xffd23f));
  for (int i = 0; i < 20; ++i) {
    GameObject* r = GameObject::Create("Ring");
    // The height term is 0 on the centre line, so the rings hang at y = 2.6, every 12 units from z
    // = -100 to 128.
    r->transform()->setPosition({0, height(0, i * 12.0f - 100) + 2.6f, i * 12.0f - 100});
    r->AddComponent<MeshRenderer>(ring, ringMat);
  }
  for (int i = 0; i < 60; ++i) {
    GameObject* c = GameObject::Create("Coin");
    // Three columns at x = -2, 0 and 2, with z moving on by 4 per coin: coin 4 is at x = 0, z =
    // -84. The side coins also take the centre line's height, which differs from their own ground
    // by at most about 0.24.
    c->transform()->setPosition(
        {(i % 3 - 1) * 2.0f, height(0, i * 4.0f - 100) + 1.2f, i * 4.0f - 100});
    // An unrotated cylinder stands upright like the trunks; this tips the coin so its flat face
    // points along z, towards the camera.
    c->transform()->setRotation(Quaternion::Euler(90, 0, 0));
    c->AddComponent<MeshRenderer>(coin, coinMat);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* fx = GameObject::Create("Exhaust");
    fx->transform()->setPosition({i * 1.0f, 1, -100});
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    // At 50 particles a second living one second each, an emitter settles at about 50 live
    // particles, some 150 for the three.
    ps->main.startLifetime = 1;
    ps->emission.rateOverTime = 50;
  }

  GameObject* c = GameObject::Create("Canvas");
  c->AddComponent<Canvas>();
  Transform* root = c->transform();
  for (int i = 0; i < 4; ++i) {
    // The panels start at x = 20, 250, 480 and 710; being 210 wide, they leave gaps of 20.
    RectTransform* p = widget("Panel", root, {0, 1}, {20.0f + i * 230, -20}, {210, 70});
    Image* img = p->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::RoundedRect();
    img->type = Image::Type::Sliced;
    img->color = Color(0, 0, 0, 0.5f);
    RectTransform* tr = widget("Value", p->transform(), {0.5f, 0.5f}, {0, 0}, {190, 50});
    Text* txt = tr->gameObject()->AddComponent<Text>("0 / 7");
    txt->fontSize = 30;
    txt->fontStyle = FontStyle::Bold;
    txt->alignment = TextAnchor::MiddleCenter;
    // Only the first label changes from frame to frame; the other three keep their text.
    if (i == 0) c->AddComponent<Ticker>()->text = txt;
  }
  for (int i = 0; i < 6; ++i) {
    // Buttons 0 to 2 sit in the bottom left corner at x = 30, 180 and 330, and 3 to 5 mirror them
    // at -30, -180 and -330 from the right edge. The mirroring works because widget makes the
    // pivot follow the anchor.
    RectTransform* b = widget("Btn", root, {i < 3 ? 0.0f : 1.0f, 0},
                              {(i < 3 ? 1 : -1) * (30.0f + (i % 3) * 150), 30}, {130, 130});
    Image* img = b->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::Circle();
    img->color = Color(1, 1, 1, 0.35f);
    b->gameObject()->AddComponent<Button>();
  }
  // Gives the components their first updates and the emitters time to spawn before a benchmark
  // starts timing.
  MainLoop::RunFrames(30);
}

void BM_BuildDrawListHeadless(benchmark::State& state) {
  Log::setEcho(false);
  buildLevel();
  DrawList list;
  for (auto _ : state) {
    // No frame runs between iterations, so the ticker and the particles stand still and each pass
    // builds from the same scene state.
    Renderer::instance().BuildDrawList(list);
    benchmark::DoNotOptimize(list.instances.data());
  }
  // Read after the timed loop, so these describe the list the last iteration left behind.
  state.counters["renderers"] = list.stats.renderersConsidered;
  state.counters["drawn"] = list.stats.renderersVisible;
  state.counters["batches"] = list.stats.batches;
  state.counters["triangles"] = list.stats.triangles;
  state.counters["ui_triangles"] = static_cast<double>(list.ui.triangleCount());
  World::Reset();
}
BENCHMARK(BM_BuildDrawListHeadless)->Unit(benchmark::kMicrosecond);

void BM_WindowedFrame(benchmark::State& state) {
  Log::setEcho(false);
  WindowOptions o;
  // With vsync on, the loop would wait for the display and report its refresh rate instead of the
  // cost of a frame.
  o.vsync = false;
  o.resizable = false;
  if (!SdlWindow::get().Open(o)) {
    state.SkipWithError("no display: run under xvfb-run for the windowed figure");
    return;
  }
  // Comes before buildLevel, whose 30 frames then already run with this window in use.
  Window::Use(&SdlWindow::get());
  buildLevel();
  for (int i = 0; i < 20; ++i) {  // uploads and glyph baking out of the way
    Window::PollEvents();
    MainLoop::Frame(1.0f / 60);
    Window::Present();
  }
  for (auto _ : state) {
    Window::PollEvents();
    // A fixed step keeps the amount of simulated time per frame the same on slow and fast
    // machines.
    MainLoop::Frame(1.0f / 60);
    Window::Present();
  }
  // kIsRate divides the frame count by the measured time: 600 frames in 4 seconds report 150.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = Renderer::instance().lastDrawList().stats.triangles;
  World::Reset();
  Window::Close();
}
// Wall time also counts waiting in the driver or in Present, which CPU time would miss; the rate
// above uses it too.
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
