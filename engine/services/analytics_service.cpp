/*
 * Runs the analytics dependency check and publishes the AnalyticsApp it yields. With threads, one
 * shared worker sleeps for the configured latency and then checks; without them, the check reposts
 * itself on the main thread queue until its due time. Both paths end in check(), which calls the
 * completion. The worker's mutex guards starting and joining the thread, so one check ends before
 * the next starts.
 */
#include "engine/services/analytics_service.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/main_thread_queue.h"
#include "engine/platform/backend.h"
#include "engine/services/analytics_app.h"
#include "engine/services/crash_reporter.h"

namespace engine {

namespace {
struct Worker {
  std::mutex mutex;
  std::thread thread;
  ~Worker() {
    // Destroying a std::thread that is still joinable ends the program, so a check running at exit
    // is waited for.
    if (thread.joinable()) thread.join();
  }
};
Worker& worker() {
  static Worker w;
  return w;
}
}  // namespace

AnalyticsService::Config& AnalyticsService::config() {
  static Config c;
  return c;
}

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available:
      return "available";
    case DependencyStatus::UnavailableDisabled:
      return "unavailable (disabled)";
    case DependencyStatus::UnavailableMissing:
      return "unavailable (no data folder)";
  }
  return "unavailable";
}

void AnalyticsService::check(const Config& cfg, const std::filesystem::path& dir,
                             const CheckCallback& done) {
  DependencyStatus status = DependencyStatus::Available;
  if (!cfg.enabled) {
    status = DependencyStatus::UnavailableDisabled;
  } else if (dir.empty()) {
    status = DependencyStatus::UnavailableMissing;
  } else {
    // Published before the completion runs, so a caller told Available already finds
    // DefaultInstance().
    AnalyticsApp::publish(std::make_shared<AnalyticsApp>(cfg, dir));
  }
  if (done) done(status);
}

void AnalyticsService::checkWhenDue(Config cfg, std::filesystem::path dir, CheckCallback done,
                                    std::chrono::steady_clock::time_point due) {
  MainThreadQueue::Post(
      [cfg = std::move(cfg), dir = std::move(dir), done = std::move(done), due]() mutable {
        if (std::chrono::steady_clock::now() < due)
          checkWhenDue(std::move(cfg), std::move(dir), std::move(done), due);
        else
          check(cfg, dir, done);
      });
}

void AnalyticsService::CheckAndFixDependenciesAsync(CheckCallback done) {
  // A copy: changes made to config() after this point do not reach a check under way.
  Config cfg = config();
  std::filesystem::path dir = cfg.dataDir.empty() ? Application::persistentDataPath : cfg.dataDir;
  if (!Backend::current().threads) {
    // Worked out before cfg is moved from in the next call.
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(cfg.checkLatencyMs);
    checkWhenDue(std::move(cfg), std::move(dir), std::move(done), due);
    return;
  }
  std::lock_guard<std::mutex> lock(worker().mutex);
  // Assigning to a joinable std::thread terminates the program, so the previous check is joined
  // first, and the caller blocks for it.
  if (worker().thread.joinable()) worker().thread.join();
  worker().thread = std::thread([cfg, dir, done = std::move(done)] {
    if (cfg.checkLatencyMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(cfg.checkLatencyMs));
    check(cfg, dir, done);
  });
}

void AnalyticsService::WaitForCheck() {
  std::lock_guard<std::mutex> lock(worker().mutex);
  if (worker().thread.joinable()) worker().thread.join();
}

void AnalyticsService::Shutdown() {
  // Must come first: a check still running on the worker could publish a new application object
  // after the old one was taken away.
  WaitForCheck();
  if (auto app = AnalyticsApp::DefaultInstance()) app->close();
  AnalyticsApp::publish(nullptr);
  CrashReporter::Uninstall();
}

}  // namespace engine
