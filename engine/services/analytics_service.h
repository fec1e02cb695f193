#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Outcome of the analytics service's dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,  // switched off in the settings
  UnavailableMissing,   // there is no data folder
};
const char* DependencyStatusName(DependencyStatus s);

// The analytics and crash-reporting service on the desktop. Nothing works until a
// dependency check has reported Available; that check runs on a worker thread and
// calls its completion there, as the service's mobile counterparts do. Afterwards
// AnalyticsApp::DefaultInstance() is the service's application object. A data folder
// that cannot be written (read-only, full) does not keep the service down: the event log
// says once that it loses lines, and events still reach the run and the endpoint.
class AnalyticsService {
 public:
  struct Config {
    std::filesystem::path dataDir;  // empty: Application::persistentDataPath
    bool enabled = true;
    int checkLatencyMs = 0;  // how long the check takes besides its own work
    std::uintmax_t maxLogBytes = 5u * 1024u * 1024u;
    int keepFiles = 3;
    std::string endpoint;  // events are also posted here in batches when set
    int batchSize = 20;
  };
  // Read when a check starts.
  static Config& config();

  using CheckCallback = std::function<void(DependencyStatus)>;
  // On the service's worker thread, or, on a platform without threads, on the main thread
  // in a later frame.
  static void CheckAndFixDependenciesAsync(CheckCallback done);
  // Blocks until a running check and its completion are over.
  static void WaitForCheck();
  // End of the run (or of a test): waits for the check, closes the event log, takes
  // the crash handlers away and forgets the application object.
  static void Shutdown();

 private:
  static void check(const Config& cfg, const std::filesystem::path& dir, const CheckCallback& done);
  // Without threads the check answers on the main thread, in a later frame than the one
  // that asked, once its latency has passed.
  static void checkWhenDue(Config cfg, std::filesystem::path dir, CheckCallback done,
                           std::chrono::steady_clock::time_point due);
};

}  // namespace engine
