#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

// The autopilot is part of the program, not of the game library; the benchmark rides
// with exactly the same code.
#include "app/autopilot.h"
#include "app/frame_time_log.h"
#include "app/game_app.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "src/scenes/riding_scene.h"

using namespace engine;

namespace {
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}
}  // namespace

// A whole level ridden headless by the autopilot on the first bike: how many game
// seconds pass per CPU second, the peak memory of the process while riding and the most
// triangles one frame would draw.
static void BM_RideLevel(benchmark::State& state) {
  Log::setEcho(false);
  auto dir = std::filesystem::temp_directory_path() / "rr-bench-ride";
  std::filesystem::remove_all(dir);
  PlayerPrefs::Open(dir);
  rr::RegisterRidingScenes();
  const int level = static_cast<int>(state.range(0));
  double game = 0.0, cpu = 0.0;
  bool completed = true;
  int triangles = 0;
  // With the second argument 1 every frame's draw list is built as if it were drawn (and
  // the triangles counted); 0 is the autopilot's way, which skips it.
  Renderer::instance().buildWhenHeadless = state.range(1) != 0;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    rr::RideResult r = rr::RideLevel(level, 0);
    cpu += cpuSeconds() - t0;
    game += r.timeUsed;
    completed = completed && r.completed;
    triangles = std::max(triangles, r.maxTriangles);
  }
  state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0.0;
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["completed"] = completed ? 1 : 0;
  state.counters["max_triangles"] = triangles;
  World::Reset();
  PlayerPrefs::Close();
  Renderer::instance().buildWhenHeadless = true;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RideLevel)
    ->ArgsProduct({{1, 10, 20}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
