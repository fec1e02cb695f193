#include "engine/services/analytics_service.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/services/analytics_app.h"
#include "engine/services/crash_reporter.h"

namespace engine {

namespace {
struct Worker {
  std::mutex mutex;
  std::thread thread;
  ~Worker() {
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

void AnalyticsService::CheckAndFixDependenciesAsync(CheckCallback done) {
  Config cfg = config();
  std::filesystem::path dir = cfg.dataDir.empty() ? Application::persistentDataPath : cfg.dataDir;
  std::lock_guard<std::mutex> lock(worker().mutex);
  if (worker().thread.joinable()) worker().thread.join();
  worker().thread = std::thread([cfg, dir, done = std::move(done)] {
    if (cfg.checkLatencyMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(cfg.checkLatencyMs));
    DependencyStatus status = DependencyStatus::Available;
    if (!cfg.enabled) {
      status = DependencyStatus::UnavailableDisabled;
    } else if (dir.empty()) {
      status = DependencyStatus::UnavailableMissing;
    } else {
      AnalyticsApp::publish(std::make_shared<AnalyticsApp>(cfg, dir));
    }
    if (done) done(status);
  });
}

void AnalyticsService::WaitForCheck() {
  std::lock_guard<std::mutex> lock(worker().mutex);
  if (worker().thread.joinable()) worker().thread.join();
}

void AnalyticsService::Shutdown() {
  WaitForCheck();
  if (auto app = AnalyticsApp::DefaultInstance()) app->close();
  AnalyticsApp::publish(nullptr);
  CrashReporter::Uninstall();
}

}  // namespace engine
