#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/analytics_service.h"
#include "engine/services/event_log.h"

namespace engine {

struct AnalyticsParameter {
  std::string name;
  std::string value;
};

struct AnalyticsEvent {
  std::string time;  // UTC, ISO 8601 with milliseconds
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

// The analytics service's application object: collection switches and event logging.
// Events go to the event log "events.jsonl" in the data folder, one JSON object a line
// ({"time":..., "name":..., "parameters":[{"name":..., "value":...}]}), and in batches
// to the configured endpoint: a JSON array of those objects posted over HTTP(S) once
// `batchSize` events are waiting or the oldest has waited 30 seconds. A batch that fails
// to post is reported and dropped; the event log still has it. Every operation may be
// called from any thread; posts are made from the main thread.
class AnalyticsApp {
 public:
  AnalyticsApp(const AnalyticsService::Config& config, const std::filesystem::path& dataDir);
  ~AnalyticsApp();

  // Null until a dependency check has found the service available.
  static std::shared_ptr<AnalyticsApp> DefaultInstance();

  void SetAnalyticsCollectionEnabled(bool on);
  // Installs the crash handlers and reports a crash left by an earlier run as a
  // "crash_report" event. Throws std::runtime_error when the handlers cannot be installed.
  void SetCrashCollectionEnabled(bool on);
  // Throws std::invalid_argument for a name the service refuses: empty, longer than 40
  // characters, or not a letter followed by letters, digits and underscores.
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

  // The last `count` events recorded in this run, oldest first.
  std::vector<AnalyticsEvent> RecentEvents(std::size_t count) const;
  std::filesystem::path eventLogPath() const;

 private:
  friend class AnalyticsService;
  static void publish(std::shared_ptr<AnalyticsApp> app);
  void close();
  void record(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
  void flushBatch();

  AnalyticsService::Config config_;
  std::filesystem::path dataDir_;
  mutable std::mutex mutex_;
  EventLog log_;
  std::deque<AnalyticsEvent> recent_;
  std::vector<std::string> batch_;
  std::chrono::steady_clock::time_point batchStarted_;
  bool analyticsOn_ = false;
  bool crashOn_ = false;
  bool closed_ = false;
};

}  // namespace engine
