/*
 * Rides a grid of levels, bikes and frame rates across worker processes and reports on it.
 * RunSweep is the parent side: it turns the options into a list of rides, hands each to the pool
 * as a short text job, fills the rides in from the answers and prints the tables. RunSweepWorker
 * is the other end: it reads those jobs from standard input and answers on a descriptor of its
 * own. Encode and Decode are the two halves of the answer line, so a change to one needs the same
 * change in the other.
 */
#include "app/sweep.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/autopilot.h"
#include "app/game_app.h"
#include "app/sweep_report.h"
#include "app/worker_pool.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "src/content/bike_catalog.h"
#include "src/scenes/riding_scene.h"
#include "src/shared/game_names.h"

namespace rr {

namespace {

std::string Encode(const SweepRide& r) {
  const RideResult& x = r.result;
  char buf[512];
  // The reason goes last because it may hold blanks; text past the 512 bytes is cut off. Nine
  // significant digits are enough for a float to read back exactly.
  std::snprintf(buf, sizeof buf, "ride %d %d %.9g %d %.9g %.9g %d %d %d %d %s", r.level, r.bike,
                r.frameRate, x.completed ? 1 : 0, x.timeUsed, x.timeAllowed, x.rings, x.ringsTotal,
                x.coins, x.coinsTotal, x.reason.c_str());
  std::string line = buf;
  // One answer is one line, so a line break inside the reason would split it in two.
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line;
}

bool Decode(const std::string& line, SweepRide& r) {
  int completed = 0, used = 0;
  RideResult& x = r.result;
  // %n does not count towards the 10 fields. The blank before it skips the separator, so `used`
  // ends up at the first character of the reason, or stays 0 if the scan stops earlier.
  if (std::sscanf(line.c_str(), "ride %d %d %f %d %f %f %d %d %d %d %n", &r.level, &r.bike,
                  &r.frameRate, &completed, &x.timeUsed, &x.timeAllowed, &x.rings, &x.ringsTotal,
                  &x.coins, &x.coinsTotal, &used) < 10)
    return false;
  x.level = r.level;
  x.bike = r.bike;
  x.completed = completed == 1;
  x.reason = used > 0 && static_cast<size_t>(used) <= line.size() ? line.substr(used) : "";
  return true;
}

int Cores() {
  // sysconf gives -1 when it cannot tell; the sweep then runs with one worker.
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace

int RunSweep(const Options& opt) {
  const BikeCatalog& catalog = BikeCatalog::Get();
  const int bikeCount = static_cast<int>(catalog.bikes.size());
  if (bikeCount == 0) return 2;  // the catalogue's error is already logged
  SweepReport::Setup setup;
  setup.levels = opt.sweepLevels;
  if (setup.levels.empty())
    for (int l = 1; l <= 20; ++l) setup.levels.push_back(l);
  setup.bikes = opt.sweepBikes;
  if (setup.bikes.empty())
    for (int b = 0; b < bikeCount; ++b) setup.bikes.push_back(b);
  for (int b : setup.bikes)
    if (b >= bikeCount) {
      std::fprintf(stderr, "ringrider: --sweep-bikes: there is no bike %d (the garage has %d)\n", b,
                   bikeCount);
      return 2;
    }
  setup.frameRates = opt.frameRates;
  // Without a list, a single rate is swept: the general frame rate option if it is set, else 60.
  if (setup.frameRates.empty()) setup.frameRates.push_back(opt.frameRate > 0 ? opt.frameRate : 60);
  for (const BikeInfo& b : catalog.bikes) setup.bikeNames.push_back(b.name);
  setup.low = opt.bandLow;
  setup.high = opt.bandHigh;

  // Each worker keeps its player data in a folder of its own, all of it thrown away after.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "ringrider-sweep-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so it needs the string's own buffer and `pattern`
  // is the folder's path afterwards.
  if (!::mkdtemp(pattern.data())) {
    std::perror("ringrider: cannot make a folder for the sweep's workers");
    return 2;
  }
  std::filesystem::path work = pattern;

  // The longest rides go first, so the last ones to finish are short: later levels are
  // longer, and faster displays draw more frames for the same ride.
  std::vector<SweepRide> rides;
  for (float fps : setup.frameRates)
    for (int level : setup.levels)
      for (int bike : setup.bikes) {
        SweepRide r;
        r.level = level;
        r.bike = bike;
        r.frameRate = fps;
        rides.push_back(r);
      }
  // Only the order matters, not the unit: level 12 at 240 fps costs 12 * 3 = 36 and goes before
  // level 20 at 60 fps with 20 * 1.5 = 30.
  auto cost = [](const SweepRide& r) { return r.level * (1.0f + r.frameRate / 120.0f); };
  std::stable_sort(rides.begin(), rides.end(),
                   [&](const SweepRide& a, const SweepRide& b) { return cost(a) > cost(b); });
  // Job i describes rides[i], and the answers come back by that index, so `rides` must keep its
  // order until the pool is done.
  std::vector<std::string> jobs;
  for (const SweepRide& r : rides) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %.9g", r.level, r.bike, r.frameRate);
    jobs.push_back(buf);
  }

  WorkerPool::Options pool;
  // More workers than rides would have nothing to do. The report shows this same number.
  setup.jobs = std::min<int>(opt.jobs > 0 ? opt.jobs : Cores(), static_cast<int>(jobs.size()));
  pool.workers = setup.jobs;
  pool.logDir = work;
  // The workers answer on descriptor 3, past the three standard ones, so that what a ride prints
  // cannot mix with the answers.
  pool.args = {"--headless", "--offline", "--sweep-worker", "3", "--data-dir", work.string()};
  if (!opt.settingsFile.empty())
    pool.args.insert(pool.args.end(), {"--settings", opt.settingsFile});

  auto start = std::chrono::steady_clock::now();
  bool started = WorkerPool::Run(
      pool, jobs, [&](size_t job, const std::string& answer, const std::string& error) {
        SweepRide& r = rides[job];
        // Decoded into a scratch ride: Decode writes level and bike before they can be compared
        // with the job, and a bad answer must not overwrite the ride's own.
        SweepRide got;
        if (!error.empty()) {
          r.error = error;
          std::fprintf(stderr, "level %d bike %d at %g fps: %s", r.level, r.bike, r.frameRate,
                       error.c_str());
        } else if (!Decode(answer, got) || got.level != r.level || got.bike != r.bike) {
          r.error = "the worker's answer made no sense: " + answer;
        } else {
          r.result = got.result;
        }
      });
  setup.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // With an error code a failed removal does not throw, so it cannot cost the results. It comes
  // before the check of `started` so that the folder goes on that path too.
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  if (!started) {
    std::fprintf(stderr, "ringrider: no sweep worker could be started\n");
    return 2;
  }

  // Back from cost order to rate, then level, then bike.
  std::sort(rides.begin(), rides.end(), [](const SweepRide& a, const SweepRide& b) {
    return std::tie(a.frameRate, a.level, a.bike) < std::tie(b.frameRate, b.level, b.bike);
  });
  // `setup` is copied because it is still read below; `rides` is moved away, so from here on they
  // are reached through the report.
  SweepReport report(setup, std::move(rides));
  for (float fps : setup.frameRates) std::printf("%s\n", report.Table(fps).c_str());
  std::printf("%zu rides on %d worker%s in %.2f s of wall time: %d completed\n",
              report.rides().size(), setup.jobs, setup.jobs == 1 ? "" : "s", setup.wallSeconds,
              report.completedCount());
  int rc = report.allCompleted() ? 0 : 1;
  if (!opt.report.empty()) {
    std::ofstream out(opt.report, std::ios::binary | std::ios::trunc);
    out << report.Html();
    // Closing first flushes what is still buffered, so the test below catches a late write error
    // as well as a file that did not open.
    out.close();
    if (!out) {
      std::fprintf(stderr, "ringrider: cannot write the report to %s\n", opt.report.c_str());
      return 2;
    }
    std::printf("report written to %s\n", opt.report.c_str());
  }
  std::fflush(stdout);
  return rc;
}

int RunSweepWorker(const Options& opt) {
  if (!engine::SceneManager::IsRegistered(SceneNames::kForest)) RegisterRidingScenes();
  engine::Renderer::instance().buildWhenHeadless = false;
  FILE* answers = ::fdopen(opt.sweepWorker, "w");
  if (!answers) return 2;
  for (std::string line; std::getline(std::cin, line);) {
    SweepRide r;
    // The negated comparison also turns away a NaN, which %f can read. A line that does not fit
    // ends the worker with code 2 instead of being skipped.
    if (std::sscanf(line.c_str(), "%d %d %f", &r.level, &r.bike, &r.frameRate) != 3 ||
        r.level < 1 || r.level > 20 || r.bike < 0 || r.bike > 9 || !(r.frameRate >= 1.0f) ||
        r.frameRate > 10000.0f) {
      std::fprintf(stderr, "sweep worker: cannot read the ride \"%s\"\n", line.c_str());
      return 2;
    }
    GameApp::SetFrameRate(r.frameRate);
    r.result = RideLevel(r.level, r.bike);
    std::fprintf(answers, "%s\n", Encode(r).c_str());
    // Without the flush the answer could sit in the buffer while the parent waits for it and this
    // loop waits for the next job.
    std::fflush(answers);
  }
  engine::World::Reset();
  std::fclose(answers);
  return 0;
}

}  // namespace rr
