// Cost of the menus headless: building each menu scene, and one frame of it once its
// page transitions have settled (layout, UI meshes, draw list, the turning platform).
//
//   bench_menu_frame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace {

void setUp() {
  Log::setEcho(false);
  World::Reset();
  SceneManager::clearRegistry();
  PlayerPrefs::Close();  // in memory: the numbers are the menus', not the disk's
  PlayerPrefs::SetInt(rr::MyGamePrefs::UnlockedLevels, 9);
  World::AddModule(&Renderer::instance());
  UiSystem::EnsureRegistered();
  rr::RegisterLoadingScene();
  rr::RegisterMenuScene();
  rr::RegisterGarageScene();
}

void open(const std::string& scene, int page) {
  rr::MyGamePrefs::mi_UIPageEnableID = page;
  SceneManager::LoadScene(scene);
  MainLoop::RunFrames(90);
}

void BM_Frame(benchmark::State& state, const char* scene, int page) {
  setUp();
  open(scene, page);
  for (auto _ : state) MainLoop::Frame(1.0f / 60.0f);
  World::Reset();
}

void BM_Build(benchmark::State& state, const char* scene) {
  setUp();
  for (auto _ : state) {
    SceneManager::LoadScene(scene);
    MainLoop::Frame(1.0f / 60.0f);  // the switch and the first frame of the new scene
  }
  World::Reset();
}

BENCHMARK_CAPTURE(BM_Frame, MainMenu, "F_Menu", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, LevelSelection, "F_Menu", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, Garage, "Upgrade", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Build, Menu, "F_Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, Garage, "Upgrade")->Unit(benchmark::kMillisecond);

}  // namespace
