#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <filesystem>

// The autopilot is part of the program, not of the game library; the benchmark rides
// with exactly the same code.
#include "app/autopilot.cpp"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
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
// seconds pass per CPU second, and the peak memory of the process while riding.
static void BM_RideLevel(benchmark::State& state) {
  Log::setEcho(false);
  auto dir = std::filesystem::temp_directory_path() / "rr-bench-ride";
  std::filesystem::remove_all(dir);
  PlayerPrefs::Open(dir);
  rr::RegisterRidingScenes();
  const int level = static_cast<int>(state.range(0));
  double game = 0.0, cpu = 0.0;
  bool completed = true;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    rr::RideResult r = rr::RideLevel(level, 0);
    cpu += cpuSeconds() - t0;
    game += r.timeUsed;
    completed = completed && r.completed;
  }
  state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0.0;
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["completed"] = completed ? 1 : 0;
  World::Reset();
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RideLevel)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
