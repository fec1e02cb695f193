#include "engine/tween/tween.h"

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {
class Holder : public Component {
 public:
  float alpha = 0;
};
}  // namespace

// One step of the library with n animated objects, each with an endless scale pulse and an
// endless value animation calling into a component (a menu with many pulsing buttons).
static void BM_TweenStep(benchmark::State& state) {
  Log::setEcho(false);
  World::Reset();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("b");
    Holder* h = go->AddComponent<Holder>();
    Tween::Scale(go, Vector2(1.1f, 1.1f), 0.5f)
        .setLoop(LoopMode::PingPong)
        .setEase(Ease::InOutSine);
    Tween::Value(go, 0.0f, 1.0f, 0.5f).setLoop(LoopMode::Loop).setOnUpdate([h](float v) {
      h->alpha = v;
    });
  }
  Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60;
  for (auto _ : state) {
    ++Time::frameCount;
    TweenSystem::get().OnAfterUpdate();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  World::Reset();
}
BENCHMARK(BM_TweenStep)->Arg(100)->Arg(1000);

// Starting a press effect (a shrink and a delayed grow-back) and stopping it again.
static void BM_TweenStartAndCancel(benchmark::State& state) {
  Log::setEcho(false);
  World::Reset();
  GameObject* go = GameObject::Create("btn");
  for (auto _ : state) {
    Tween::Scale(go, Vector3(0.95f, 0.95f, 0.95f), 0.15f);
    Tween::Scale(go, Vector3::one(), 0.25f).setDelay(0.15f).setEase(Ease::OutElastic);
    Tween::Cancel(go);
    ++Time::frameCount;
    TweenSystem::get().OnAfterUpdate();  // lets the library drop what was cancelled
  }
  World::Reset();
}
BENCHMARK(BM_TweenStartAndCancel);
