#pragma once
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
  static void CheckAndFixDependenciesAsync(CheckCallback done);
  // Blocks until a running check and its completion are over.
  static void WaitForCheck();
  // End of the run (or of a test): waits for the check, closes the event log, takes
  // the crash handlers away and forgets the application object.
  static void Shutdown();
};

}  // namespace engine
