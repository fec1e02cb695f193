#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/scenes/track_scene.h"

using namespace engine;

namespace {
void loadTrack() {
  Log::setEcho(false);
  World::Reset();
  Application::platform = RuntimePlatform::Android;  // on-screen buttons, no keyboard
  PlayerPrefs::Open(std::filesystem::temp_directory_path() / "rr-bench-bike");
  rr::RegisterTrackScene();
  SceneManager::LoadScene("track");
  MainLoop::Frame(0.0f);
  rr::BikeCamera::_instance->BikeAccelForward(1.0f);
  rr::BikeCamera::_instance->BikeSteer(1.0f);  // circles: stays on the ground
  MainLoop::RunFrames(60, 0.02f);              // rolling, both wheels on the ground
}
void unload() {
  World::Reset();
  PlayerPrefs::Close();
  Application::platform = RuntimePlatform::Desktop;
}
}  // namespace

// The bike's own physics step (input, gearbox, both wheel passes, torque, sound).
static void BM_BikePhysicsStep(benchmark::State& state) {
  loadTrack();
  rr::BikeControl* bike = rr::BikeControl::_instance;
  for (auto _ : state) bike->FixedUpdate();
  unload();
}
BENCHMARK(BM_BikePhysicsStep);

// The bike's frame operation (control mode, balance, arrow) plus the chase camera.
static void BM_BikeAndCameraFrameLogic(benchmark::State& state) {
  loadTrack();
  rr::BikeControl* bike = rr::BikeControl::_instance;
  rr::BikeCamera* cam = rr::BikeCamera::_instance;
  for (auto _ : state) {
    bike->Update();
    cam->Update();
  }
  unload();
}
BENCHMARK(BM_BikeAndCameraFrameLogic);

// A whole headless frame of the track holding one physics step: every component, the
// physics world, the null backends.
static void BM_TrackFrame(benchmark::State& state) {
  loadTrack();
  for (auto _ : state) MainLoop::Frame(0.02f);
  unload();
}
BENCHMARK(BM_TrackFrame);
