#include <cstdio>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "src/services/game_settings.h"
#include "src/scenes/launch_scene.h"

using namespace engine;

int main(int argc, char** argv) {
  std::string error;
  auto parsed = rr::ParseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "ringrider: %s\n", error.c_str());
    return 2;
  }
  rr::Options opt = *parsed;
  if (opt.help) {
    std::fputs(rr::OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("ringrider %s\n", RR_VERSION);
    return 0;
  }

  rr::DefineGameSettings();
  Settings::loadDefault(opt.settingsFile);  // errors are logged; defaults stay in force
  rr::ApplyGameSettings();
  Log::setDebugEnabled(Settings::getBool("debugLog"));

  std::filesystem::path dataDir =
      opt.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : std::filesystem::path(opt.dataDir);
  Application::persistentDataPath = dataDir;
  PlayerPrefs::Open(dataDir);

  rr::RegisterLaunchScene();
  std::string first = opt.scene.empty() ? SceneManager::NameOfBuildIndex(0) : opt.scene;
  if (!SceneManager::LoadScene(first)) return 2;
  MainLoop::Frame(0.0f);  // performs the load

  Application::isHeadless = true;
  if (opt.frames) {
    MainLoop::RunFrames(*opt.frames);
  } else {
    MainLoop::RunSeconds(opt.seconds.value_or(5.0f));
  }
  Log::Info("ran ", Time::frameCount, " frames, ", Time::time, " s of game time in scene \"",
            SceneManager::GetActiveScene().name, "\"");
  World::Reset();
  PlayerPrefs::Close();
  return 0;
}
