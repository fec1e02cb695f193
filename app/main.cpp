/*
 * Runs the program from command line to exit code. Requests that need no running game (help,
 * version, reminders, handing out a sweep) are answered before GameApp::Setup; the rest adjust the
 * options first, set the game up, run exactly one mode and end through Shutdown and Finish. In an
 * ordinary run loadFirstScene picks the scene, then a script, a screenshot or a plain run drives
 * the frames. Exit code 2 stands for a bad command line, an unreadable script or a first scene
 * that did not load.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "app/autopilot.h"
#include "app/bike_stats.h"
#include "app/game_app.h"
#include "app/journey.h"
#include "app/options.h"
#include "app/script_driver.h"
#include "app/sweep.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/window.h"
#include "engine/services/local_notifications.h"
#include "src/content/level_data.h"
#include "src/scenes/riding_scene.h"
#include "src/scenes/track_scene.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace {

// The scene the run starts in: --scene, or the first scene of the build.
bool loadFirstScene(const rr::Options& opt) {
  // The level editor wins over --level, and --level over --scene.
  if (opt.editLevel) {
    rr::StartLevelEditor(opt.editLevel);
    return true;
  }
  if (opt.level) {
    // Straight into a ride: the same keys the menus would have written.
    PlayerPrefs::Batch choice;
    PlayerPrefs::SetInt(rr::MyGamePrefs::Selected_Level, opt.level);
    // Without --bike the ride takes bike 0, whatever bike was stored before.
    PlayerPrefs::SetInt(rr::MyGamePrefs::Selected_Bike, opt.bike >= 0 ? opt.bike : 0);
    return SceneManager::LoadScene(rr::SceneNames::kStoredLevel);
  }
  if (opt.bike >= 0) rr::TrackSceneOptions::get().bike = opt.bike;
  std::string first = opt.scene.empty() ? SceneManager::NameOfBuildIndex(0) : opt.scene;
  return SceneManager::LoadScene(first);
}

int runScreenshot(const rr::Options& opt) {
  if (!rr::GameApp::windowed()) {
    Log::Error("--screenshot needs a window; none could be opened");
    return 1;
  }
  // Counted from the present game time, not from zero.
  float until = Time::time + opt.after;
  if (!rr::GameApp::RunUntil([&] { return Time::time >= until; })) return 1;
  if (!Window::SaveScreenshot(opt.screenshot)) return 1;
  Log::Info("screenshot written to ", opt.screenshot);
  return 0;
}

int runScript(const rr::Options& opt) {
  rr::GameApp::Frame();  // the first scene is in place before the first line
  if (opt.script == "-") return rr::ScriptDriver::Run(std::cin, "stdin");
  std::error_code ec;
  // On POSIX systems a folder can be opened as a stream and then fails only when read, so it is
  // told apart first. With ec the test does not throw; a missing path falls through to the open
  // below.
  if (std::filesystem::is_directory(opt.script, ec)) {
    Log::Error("cannot read script ", opt.script, ": it is a folder, not a file");
    return 2;
  }
  std::ifstream file(opt.script);
  if (!file) {
    Log::Error("cannot read script ", opt.script);
    return 2;
  }
  return rr::ScriptDriver::Run(file, opt.script);
}

int listReminders(const rr::Options& opt) {
  // This runs before GameApp::Setup, so the system pieces and the data folder are chosen here.
  rr::GameApp::ChooseSystem();
  LocalNotifications::dataDir =
      opt.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : std::filesystem::path(opt.dataDir);
  std::int64_t now = LocalNotifications::NowMs();
  auto pending = LocalNotifications::Pending(now);
  std::printf("%zu reminder%s pending in %s\n", pending.size(), pending.size() == 1 ? "" : "s",
              LocalNotifications::SchedulePath().c_str());
  for (const auto& s : pending) {
    // The schedule counts milliseconds and time_t seconds, so the fraction is dropped. The hours
    // printed below keep it: 5400000 ms ahead shows as 1.5 h.
    std::time_t due = static_cast<std::time_t>(s.dueMs / 1000);
    std::tm tm{};
    gmtime_r(&due, &tm);
    char when[32];
    std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", &tm);
    std::printf("%s UTC (in %.1f h)  %s: \"%s\"\n", when, (s.dueMs - now) / 3600000.0,
                s.notification.title.c_str(), s.notification.message.c_str());
  }
  return 0;
}

int runNormally(const rr::Options& opt) {
  // Only a windowed run without --seconds or --frames goes on until the player ends it.
  bool bounded = !rr::GameApp::windowed() || opt.seconds || opt.frames;
  if (!bounded) {
    rr::GameApp::RunUntil([] { return false; });
    return 0;
  }
  if (opt.frames) {
    // Relative to the frames already run. When both limits are given, --frames decides and
    // --seconds is not looked at.
    int end = Time::frameCount + *opt.frames;
    rr::GameApp::RunUntil([&] { return Time::frameCount >= end; });
  } else {
    float seconds = opt.seconds.value_or(5.0f);
    float end = Time::time + seconds;
    // Bounded, so a time scale of 0 cannot hang the run.
    float frameTime = rr::GameApp::fixedFrameTime() > 0 ? rr::GameApp::fixedFrameTime() : 1.0f / 60;
    // Four times the frames expected, plus 10: 5 s at 1/60 s allows about 1210. The cap at 1e9
    // keeps the cast within int, as 86400 s at 10000 frames per second would ask for about 3.5
    // billion.
    int guard =
        Time::frameCount + static_cast<int>(std::min<double>(seconds / frameTime * 4.0 + 10, 1e9));
    // The small tolerance ends the run when the summed frame times land a hair short of the end,
    // instead of adding one more frame.
    rr::GameApp::RunUntil([&] { return Time::time + 1e-6f >= end || Time::frameCount > guard; });
  }
  Log::Info("ran ", Time::frameCount, " frames, ", Time::time, " s of game time in scene \"",
            SceneManager::GetActiveScene().name, "\"");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  rr::GameApp::PrepareProcess();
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
  if (opt.listReminders) return listReminders(opt);
  if (opt.level && !opt.autopilot) {
    // Straight into a ride that cannot start: say so here rather than open a menu.
    std::string why;
    if (!rr::LoadLevel(opt.level, why)) {
      std::fprintf(stderr, "ringrider: level %d cannot be played: %s\n", opt.level, why.c_str());
      return 1;
    }
  }
  // The sweep itself only hands out rides; its workers are the game.
  if (opt.sweep) return rr::RunSweep(opt);
  // The options have to change before Setup, which is handed them below.
  if (opt.bikeStats) opt.headless = opt.offline = true;
  if (opt.sweepWorker >= 0) {
    opt.headless = true;
    opt.offline = true;
    // The process id gives each worker a folder of its own, so workers started with the same
    // --data-dir do not share player files: process 4321 under "out" uses out/worker-4321.
    opt.dataDir = (std::filesystem::path(opt.dataDir.empty() ? "." : opt.dataDir) /
                   ("worker-" + std::to_string(::getpid())))
                      .string();
  }

  if (int rc = rr::GameApp::Setup(opt)) return rc;
  // Stays 2 when loadFirstScene fails; each other branch overwrites it.
  int rc = 2;
  if (opt.sweepWorker >= 0) {
    rc = rr::RunSweepWorker(opt);
  } else if (opt.bikeStats) {
    rc = rr::RunBikeStats(opt);
  } else if (opt.autopilot && opt.autopilotMode.empty()) {
    rc = rr::RunAutopilot(opt);
  } else if (opt.autopilot) {
    rc = rr::RunJourney(opt);
  } else if (loadFirstScene(opt)) {
    if (!opt.script.empty())
      rc = runScript(opt);
    else
      rc = opt.screenshot.empty() ? runNormally(opt) : runScreenshot(opt);
  }
  rr::GameApp::Shutdown();
  return rr::GameApp::Finish(rc);
}
