/*
 * Times whole main loop frames over a world of 1,000 objects, each carrying one small rotating
 * component, and reports throughput in component updates.
 */
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
class Spinner : public Component {
 public:
  void Update() override { transform()->Rotate({0, 90.0f * 0.016f, 0}); }
};
}  // namespace

// One frame of 1,000 active components, each with an Update that moves its object.
static void BM_FrameOf1000Updates(benchmark::State& state) {
  Log::setEcho(false);
  World::Reset();
  for (int i = 0; i < 1000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
  // One frame runs untimed, so work done only on the components' first frame stays out of the
  // measurement.
  MainLoop::Frame(1.0f / 60);
  for (auto _ : state) MainLoop::Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  World::Reset();
}
BENCHMARK(BM_FrameOf1000Updates);
