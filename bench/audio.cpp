#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "src/content/sound_library.h"

using namespace engine;

// One device buffer (1024 stereo frames at 48 kHz, ~21 ms of sound) with N
// looping voices, all resampled: what the audio thread does between callbacks.
static void BM_MixDeviceBuffer(benchmark::State& state) {
  Log::setEcho(false);
  World::Reset();
  AudioClipPtr clip = rr::SoundLibrary::Get("engine_high");
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->pitch = 1.0f + 0.1f * i;
    s->Play();
  }
  MainLoop::Frame(0.0f);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    AudioSystem::get().mixer().render(out.data(), 1024, 48000, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
  World::Reset();
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(7)->Arg(16)->Arg(32);

// The audio system's share of a headless frame with N playing sources.
static void BM_NullDriverFrame(benchmark::State& state) {
  Log::setEcho(false);
  World::Reset();
  AudioClipPtr clip = rr::SoundLibrary::Get("wheel_roll");
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();
  }
  for (auto _ : state) MainLoop::Frame(1.0f / 60);
  World::Reset();
}
BENCHMARK(BM_NullDriverFrame)->Arg(16)->Arg(64);

// Making each of the game's sounds from nothing.
static void BM_BuildSound(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(rr::SoundLibrary::Build(name));
}
BENCHMARK_CAPTURE(BM_BuildSound, engine_idle, "engine_idle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, nitro, "nitro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, crash, "crash")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, checkpoint, "checkpoint")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, music_menu, "music_menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, music_ride, "music_ride")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, jingle_win, "jingle_win")->Unit(benchmark::kMillisecond);

// Everything at once, as a loading screen that preloads would.
static void BM_BuildAllSounds(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& n : rr::SoundLibrary::Names())
      benchmark::DoNotOptimize(rr::SoundLibrary::Build(n));
}
BENCHMARK(BM_BuildAllSounds)->Unit(benchmark::kMillisecond);
