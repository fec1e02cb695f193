/*
 * Records analytics events to a log file, to a short in-memory history and, when an endpoint is
 * configured, to batches posted as JSON. LogEvent() checks and locks, record() writes and queues,
 * and flushBatch() hands a full batch to the main thread, where the request is made and kept until
 * done. mutex_ guards an app's state and is not recursive: record() and flushBatch() expect it
 * held and must not call the public methods that lock it. The published instance has a mutex of
 * its own.
 */
#include "engine/services/analytics_app.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/web_request.h"
#include "engine/services/crash_reporter.h"

namespace engine {

namespace {
constexpr std::size_t kRecentKept = 256;

struct Published {
  std::mutex mutex;
  std::shared_ptr<AnalyticsApp> app;
};

// Main thread: the batches on their way, kept alive until they finish.
std::vector<std::shared_ptr<WebRequest>>& inFlight() {
  static std::vector<std::shared_ptr<WebRequest>> v;
  return v;
}

// Runs as each new batch is posted, dropping finished requests and logging those that failed. The
// list has no lock because only main-thread tasks touch it.
void reportFinishedPosts() {
  auto& v = inFlight();
  std::erase_if(v, [](const std::shared_ptr<WebRequest>& r) {
    if (!r->isDone()) return false;
    if (!r->ok()) Log::Warning("analytics: a batch of events was not posted: ", r->error());
    return true;
  });
}

void postBatch(const std::string& url, std::string body) {
  reportFinishedPosts();
  inFlight().push_back(WebRequest::Post(url, std::move(body), "application/json"));
}
Published& published() {
  static Published p;
  return p;
}

// Uses gmtime_r, which fills the caller's struct, because events may be logged from several
// threads at once. Milliseconds are padded to three digits, so 45 prints as 045.
std::string utcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[80];
  std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

// Compares ASCII ranges directly, so the locale has no say. "level_2" passes; "2_level" and
// "_level" fail on their first character.
bool validName(const std::string& n) {
  if (n.empty() || n.size() > 40) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(n[0])) return false;
  for (char c : n)
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}
}  // namespace

AnalyticsApp::AnalyticsApp(const AnalyticsService::Config& config,
                           const std::filesystem::path& dataDir)
    : config_(config),
      dataDir_(dataDir),
      log_(EventLog::Options{dataDir / "events.jsonl", config.maxLogBytes, config.keepFiles}) {}

AnalyticsApp::~AnalyticsApp() {
  close();
}

std::shared_ptr<AnalyticsApp> AnalyticsApp::DefaultInstance() {
  std::lock_guard<std::mutex> lock(published().mutex);
  return published().app;
}

// If this drops the last reference to the previous app, its destructor runs close() under this
// lock, so close() must not call DefaultInstance().
void AnalyticsApp::publish(std::shared_ptr<AnalyticsApp> app) {
  std::lock_guard<std::mutex> lock(published().mutex);
  published().app = std::move(app);
}

// The waiting batch is flushed before the app is marked closed. Later calls return early, so the
// destructor may follow an explicit close().
void AnalyticsApp::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return;
  flushBatch();
  log_.Close();
  closed_ = true;
}

std::filesystem::path AnalyticsApp::eventLogPath() const {
  return log_.options().file;
}

void AnalyticsApp::SetAnalyticsCollectionEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  analyticsOn_ = on;
}

void AnalyticsApp::SetCrashCollectionEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!on) {
    crashOn_ = false;
    CrashReporter::Uninstall();
    return;
  }
  // crashOn_ is set only after a successful install, so a throw leaves it as it was.
  if (!CrashReporter::Install(dataDir_, Application::version))
    throw std::runtime_error("the crash handlers could not be installed");
  crashOn_ = true;
  if (auto report = CrashReporter::TakePendingReport(dataDir_)) {
    std::vector<AnalyticsParameter> params = {
        {"signal", report->signal},
        {"report", report->movedTo.empty() ? std::string() : report->movedTo.filename().string()}};
    if (!report->exception.empty()) params.push_back({"exception", report->exception});
    // Calls record() directly: LogEvent() would lock mutex_ again, and would drop the report while
    // analytics collection is off.
    record("crash_report", params);
  }
}

void AnalyticsApp::LogEvent(const std::string& name,
                            const std::vector<AnalyticsParameter>& parameters) {
  // Checked before the switches, so a bad name throws even while collection is off.
  if (!validName(name)) throw std::invalid_argument("event name \"" + name + "\" is not allowed");
  std::lock_guard<std::mutex> lock(mutex_);
  if (!analyticsOn_ || closed_) return;
  record(name, parameters);
}

void AnalyticsApp::record(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) {
  AnalyticsEvent e{utcNow(), name, parameters};
  using Json = nlohmann::ordered_json;
  Json params = Json::array();
  for (const auto& p : parameters) params.push_back({{"name", p.name}, {"value", p.value}});
  Json line = {{"time", e.time}, {"name", e.name}, {"parameters", params}};
  // An indent of -1 keeps the object on one line, as the log needs. Invalid UTF-8 is replaced,
  // where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  log_.Append(text);
  recent_.push_back(std::move(e));
  if (recent_.size() > kRecentKept) recent_.pop_front();
  if (config_.endpoint.empty()) return;
  auto now = std::chrono::steady_clock::now();
  // The batch's age counts from its first event and is tested as each event is added. The steady
  // clock keeps changes of the system time out of it.
  if (batch_.empty()) batchStarted_ = now;
  batch_.push_back(std::move(text));
  if (static_cast<int>(batch_.size()) >= config_.batchSize ||
      now - batchStarted_ >= std::chrono::seconds(30))
    flushBatch();
}

void AnalyticsApp::flushBatch() {
  if (batch_.empty()) return;
  std::string body = "[";
  for (std::size_t k = 0; k < batch_.size(); ++k) body += (k ? "," : "") + batch_[k];
  body += "]";
  batch_.clear();
  // Web requests belong to the main thread, and a frame never waits for one.
  MainThreadQueue::Post([url = config_.endpoint, body = std::move(body)]() mutable {
    postBatch(url, std::move(body));
  });
}

std::vector<AnalyticsEvent> AnalyticsApp::RecentEvents(std::size_t count) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Asking for more than is kept returns what there is; at most kRecentKept events are held.
  std::size_t n = std::min(count, recent_.size());
  return {recent_.end() - static_cast<std::ptrdiff_t>(n), recent_.end()};
}

}  // namespace engine
