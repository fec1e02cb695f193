#include "app/game_app.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/frame_time_log.h"
#include "app/platform_start.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/assets_folder.h"
#include "engine/core/data_folder_lock.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/random.h"
#include "engine/net/network.h"
#include "engine/net/web_client.h"
#include "engine/platform/backend.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "engine/services/analytics_service.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/social_service.h"
#include "engine/ui/pointer_wiring.h"
#include "src/content/bike_catalog.h"
#include "src/content/sound_library.h"
#include "src/scenes/scene_registry.h"
#include "src/services/game_settings.h"

using namespace engine;

namespace rr {

namespace {
// As near the process start as the program gets.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

struct AppState {
  Options opt;
  bool windowed = false;
  Backend backend;
  FrameTimeLog frameTimes;
  std::chrono::steady_clock::time_point lastShown{};
  double lastCpu = 0;
  double firstFrameMs = 0;
  double firstFrameAt = 0;
} app;

// CPU time of every thread of the process so far, seconds.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

// Wall and CPU time of every frame, for --fps-log.
void recordFrameTime() {
  if (app.opt.fpsLog.empty()) return;
  auto now = std::chrono::steady_clock::now();
  double cpu = processCpuSeconds();
  if (app.lastShown.time_since_epoch().count() == 0) {
    app.firstFrameMs = std::chrono::duration<double, std::milli>(now - processStart).count();
    app.firstFrameAt = std::chrono::duration<double>(now.time_since_epoch()).count();
  } else {
    app.frameTimes.Record(std::chrono::duration<double>(now - app.lastShown).count(),
                          cpu - app.lastCpu);
  }
  app.lastShown = now;
  app.lastCpu = cpu;
}
}  // namespace

const Options& GameApp::options() {
  return app.opt;
}
bool GameApp::windowed() {
  return app.windowed;
}

namespace {
// One copy of the game per data folder: two would each keep the store in memory and
// write over the other's progress. False when another copy holds it.
bool lockDataFolder(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // A folder that cannot be made is reported by the store, which then plays in memory.
  if (!std::filesystem::is_directory(dataDir, ec)) return true;
  DataFolderLock* lock = Backend::current().folderLock;
  if (!lock) return true;
  std::string why;
  switch (lock->Acquire(dataDir, why)) {
    case DataFolderLock::Result::Locked:
      return true;
    case DataFolderLock::Result::HeldElsewhere:
      if (!why.empty()) {
        Log::Error("another copy of the game is using the data folder '", dataDir.string(),
                   "': ", why);
        return false;
      }
      Log::Error("another copy of the game is using the data folder '",
                 std::filesystem::absolute(dataDir, ec).string(),
                 "'; close it first, or give this one another folder with --data-dir");
      return false;
    case DataFolderLock::Result::Unavailable:
      Log::Warning("cannot lock the data folder '", dataDir.string(), "' (", why,
                   "); do not run a second copy of the game on it");
      return true;
  }
  return true;
}

// The desktop ad network's full-screen adverts promote this game's own bikes and levels.
void PromoteOwnGames() {
  std::vector<DesktopAdNetwork::HouseAdvert> adverts;
  // Bikes with a price of 0 get no advert, as there is nothing to save up for.
  for (const BikeInfo& bike : BikeCatalog::Get().bikes)
    if (bike.price > 0)
      adverts.push_back(
          {bike.name, "Ride it for " + std::to_string(bike.price) + " coins in the garage"});
  adverts.push_back({"Snow valley", "Levels 4 to 18 wait up on the mountain"});
  adverts.push_back({"Level 20", "The last ring of the forest. Can you reach it?"});
  DesktopAdNetwork::instance().setHouseAdverts(std::move(adverts));
}
}  // namespace

void GameApp::PrepareProcess() {
  PlatformStart::PrepareProcess();
}

int GameApp::Finish(int rc) {
  return PlatformStart::Finish(rc);
}

void GameApp::ChooseSystem() {
  PlatformStart::AddSystem(app.backend);
  Backend::Install(app.backend);
}

int GameApp::Setup(const Options& opt) {
  app.opt = opt;
  ChooseSystem();
  if (Application::assetsPath.empty()) {
    std::string looked;
    for (const auto& folder : AssetsFolder::Candidates())
      looked += (looked.empty() ? "" : ", ") + folder.string();
    Log::Error("The game's data (levels, bikes) is missing: none of these folders exists: ", looked,
               ". Reinstall the game or run it from the project folder.");
    return 1;
  }
  DefineGameSettings();
  Settings::loadDefault(opt.settingsFile);  // errors are logged; defaults stay in force
  ApplyGameSettings();
  if (opt.offline) engine::Network::offline = true;
  Log::setDebugEnabled(Settings::getBool("debugLog"));
  // Draws differ from launch to launch unless a seed is given; the line tells how to repeat
  // a run that surprised someone.
  if (int seed = opt.seed.value_or(Settings::getInt("seed")); seed != 0)
    Random::InitState(static_cast<uint32_t>(seed));
  else
    Random::InitStateFromEntropy();
  Log::Info("random seed ", Random::seed(), " (--seed ", Random::seed(), " repeats its draws)");

  std::filesystem::path dataDir =
      opt.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : std::filesystem::path(opt.dataDir);
  Application::persistentDataPath = dataDir;
  if (!lockDataFolder(dataDir)) return 1;
  PlayerPrefs::Open(dataDir);

  Application::platform =
      opt.platform == "phone" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
  InputSystem::Register();
  // Mouse and touches reach the UI through the input module, so scripted pointers do too.
  PointerWiring::Connect();
  World::AddModule(&Renderer::instance());

  app.windowed = false;
  bool hasDisplay = PlatformStart::DisplayLikely();
  if (!opt.headless && !hasDisplay) Log::Info("no display found: running headless");
  if (!opt.headless && hasDisplay) {
    std::string why;
    if (!PlatformStart::PrepareDisplay(why)) {
      Log::Error("Cannot open a window: ", why);
      return 1;
    }
    WindowOptions w;
    w.width = opt.width > 0 ? opt.width : Settings::getInt("window.width");
    w.height = opt.height > 0 ? opt.height : Settings::getInt("window.height");
    w.fullscreen = Settings::getBool("window.fullScreen");
    w.vsync = Settings::getBool("window.vsync");
    w.title = Application::productName;
    app.windowed = PlatformStart::OpenWindow(w, app.backend);
  }
  if (!app.windowed) PlatformStart::AddHeadlessDevices(app.backend);
  Backend::Install(app.backend);
  Application::isHeadless = !app.windowed;
  if (app.windowed) {
    Window::setMaxFps(opt.maxFps.value_or(Settings::getInt("max_fps")));
    if (Application::platform == RuntimePlatform::Android) Input::OpenAccelerometer();
  } else {
    Renderer::instance().buildWhenHeadless = false;
    if (opt.width > 0) {
      Screen::SetResolution(opt.width, opt.height);
      Input::screenSize = {static_cast<float>(opt.width), static_cast<float>(opt.height)};
    }
  }
  AudioSystem::Open(app.backend.audio);
  // Sounds come from the user's cache folder once made; a window starts making the
  // rest on workers at once, so the first frames do not wait for them.
  SoundLibrary::SetCacheDir(SoundLibrary::DefaultCacheDir());
  if (app.windowed) SoundLibrary::PreloadInBackground();

  RegisterAllScenes();
  // A script or the autopilot drives the game: nobody is there to close an advert.
  if ((opt.autopilot || !opt.script.empty()) && Settings::getString("ads.viewer.mode") == "auto")
    Settings::setString("ads.viewer.mode", "scripted");
  PromoteOwnGames();
  DesktopAdNetwork::instance().applySettings();
  app.backend.clock->Start();
  return 0;
}

float GameApp::fixedFrameTime() {
  if (app.opt.frameRate > 0.0f) return 1.0f / app.opt.frameRate;
  return app.windowed ? 0.0f : 1.0f / 60.0f;
}

void GameApp::SetFrameRate(float fps) {
  app.opt.frameRate = fps;
}

bool GameApp::Frame() {
  if (Application::quitRequested()) return false;
  if (!Window::PollEvents()) return false;
  float dt = Backend::current().clock->NextFrame();
  if (float fixed = fixedFrameTime(); fixed > 0.0f) dt = fixed;
  {
    // What a frame writes (a scene's start seeds and counts several keys at once) is
    // stored together at its end, before the frame is shown.
    PlayerPrefs::Batch writesOfTheFrame;
    MainLoop::Frame(dt);
  }
  Window::Present();
  recordFrameTime();
  return !Application::quitRequested();
}

// The condition is tested before the first frame, so one that already holds costs no frame. If the
// frame that fulfils it also ends the game, the result is still false.
bool GameApp::RunUntil(const std::function<bool()>& done) {
  while (!done())
    if (!Frame()) return false;
  return true;
}

void GameApp::Shutdown() {
  if (!app.opt.fpsLog.empty())
    app.frameTimes.Write(app.opt.fpsLog, app.firstFrameMs, app.firstFrameAt);
  SoundLibrary::WaitForBackground();
  World::Reset();
  AnalyticsService::Shutdown();
  SocialService::Shutdown();
  AudioSystem::Close();
  WebClient::get().stop();
  Window::Close();
  PlayerPrefs::Close();
}

}  // namespace rr
