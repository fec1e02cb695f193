/*
 * Keeps the reminder schedule as a JSON file that is read whole and rewritten whole at each
 * change. Schedule and CancelAll build the complete new list and pass it to replace, which writes
 * it at once or, while a Batch lives, holds it in the shared Batched state until the outermost
 * Batch ends. All prefers that held list over the file, so changes made in a batch are seen before
 * they reach the disk. There is no locking around the shared state.
 */
#include "engine/services/local_notifications.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/temp_file.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json toJson(const LocalNotifications::Scheduled& s) {
  const auto& n = s.notification;
  return {{"id", n.id},
          {"due", s.dueMs},
          {"delayMs", n.delayMs},
          {"title", n.title},
          {"message", n.message},
          {"sound", n.sound},
          {"vibrate", n.vibrate},
          {"lights", n.lights},
          {"smallIcon", n.smallIcon},
          {"smallIconColor",
           {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
          {"largeIcon", n.largeIcon},
          {"ticker", n.ticker}};
}

// A missing key takes the default given here, but a value of the wrong type throws, and All then
// treats the whole file as unreadable.
LocalNotifications::Scheduled fromJson(const json& j) {
  LocalNotifications::Scheduled s;
  auto& n = s.notification;
  n.id = j.value("id", 0);
  s.dueMs = j.value("due", std::int64_t{0});
  n.delayMs = j.value("delayMs", std::int64_t{0});
  n.title = j.value("title", std::string());
  n.message = j.value("message", std::string());
  n.sound = j.value("sound", true);
  n.vibrate = j.value("vibrate", true);
  n.lights = j.value("lights", true);
  n.smallIcon = j.value("smallIcon", std::string());
  // Anything but an array of four leaves the default colour; four elements that are not numbers
  // throw.
  if (auto c = j.find("smallIconColor"); c != j.end() && c->is_array() && c->size() == 4)
    n.smallIconColor = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                        (*c)[3].get<float>()};
  n.largeIcon = j.value("largeIcon", std::string());
  n.ticker = j.value("ticker", std::string());
  return s;
}

// Why the schedule could not be put in `path`; empty when it was.
std::string store(const fs::path& path, const std::vector<LocalNotifications::Scheduled>& all) {
  json doc = {{"reminders", json::array()}};
  for (const auto& s : all) doc["reminders"].push_back(toJson(s));
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = ReserveTempFile(path);
  if (temp.empty()) return std::strerror(errno);
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temp, std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out.flush()) {
      fs::remove(temp, ec);
      return "writing " + temp.filename().string() + " failed";
    }
  }
  // The old schedule is replaced only once the new text is fully written, so a failure before this
  // point leaves the previous file intact.
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return ec.message();
  }
  return {};
}

// What a Batch holds: the schedule as it will be written, read from the file at the
// batch's first use.
struct Batched {
  // Counts the live batches, so a nested one ends without writing.
  int depth = 0;
  // No value means nothing was changed in this batch and its end writes nothing; an empty vector
  // is a cleared schedule that still has to be written. The first replace in the batch sets it,
  // and until then All goes to the file.
  std::optional<std::vector<LocalNotifications::Scheduled>> all;
};
Batched& batched() {
  static Batched b;
  return b;
}

// A folder that takes no schedule fails every write alike: that is said once, and again
// once it takes one.
bool write(const std::vector<LocalNotifications::Scheduled>& all) {
  static bool failing = false;
  fs::path path = LocalNotifications::SchedulePath();
  std::string error = path.parent_path().empty() ? "no data folder" : store(path, all);
  if (error.empty()) {
    if (failing) Log::Info("the reminder schedule ", path.string(), " is written again");
    failing = false;
    return true;
  }
  if (!failing)
    Log::Error("cannot write the reminder schedule ", path.string(), ": ", error,
               "; reminders are not kept until it can be written");
  failing = true;
  return false;
}

std::vector<LocalNotifications::Scheduled> sortedByDue(
    std::vector<LocalNotifications::Scheduled> all) {
  // Stable, so reminders due at the same millisecond keep the order in which they were scheduled.
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.dueMs < b.dueMs; });
  return all;
}

// Outside a batch the schedule is written at once; inside one it waits for the end.
bool replace(std::vector<LocalNotifications::Scheduled> all) {
  Batched& b = batched();
  if (b.depth == 0) return write(all);
  b.all = std::move(all);
  return true;
}

}  // namespace

fs::path LocalNotifications::SchedulePath() {
  return (dataDir.empty() ? Application::persistentDataPath : dataDir) / "reminders.json";
}

std::int64_t LocalNotifications::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalNotifications::Batch::Batch() {
  ++batched().depth;
}

LocalNotifications::Batch::~Batch() {
  Batched& b = batched();
  if (--b.depth > 0) return;
  // The held list is taken out before the write, because All would otherwise go on answering from
  // it after the batch. The result is dropped here; write logs a failure itself.
  if (b.all) write(*std::exchange(b.all, std::nullopt));
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::All() {
  if (batched().all) return sortedByDue(*batched().all);
  std::vector<Scheduled> out;
  fs::path path = SchedulePath();
  if (path.parent_path().empty()) return out;
  RegularFile file(path);
  if (file.missing()) return out;
  // Bad JSON, a missing "reminders" key and a malformed entry all end in the handler below, which
  // also discards the entries read before the bad one: a schedule is taken whole or not at all.
  try {
    std::optional<std::string> text = file.ReadAll();
    if (!text) throw std::runtime_error(file.reason());
    json doc = json::parse(*text);
    for (const auto& j : doc.at("reminders")) out.push_back(fromJson(j));
  } catch (const std::exception& e) {
    Log::Error("the reminder schedule ", path.string(), " cannot be read (", e.what(),
               "); it counts as empty");
    out.clear();
  }
  return sortedByDue(std::move(out));
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::Pending(std::int64_t nowMs) {
  std::vector<Scheduled> all = All();
  // A reminder due exactly at nowMs stays; with nowMs 1000, one due at 999 goes.
  std::erase_if(all, [nowMs](const Scheduled& s) { return s.dueMs < nowMs; });
  return all;
}

bool LocalNotifications::CancelAll() {
  return replace({});
}

bool LocalNotifications::Schedule(const Notification& n) {
  // Adds to what All returns, so inside a batch it builds on the held list. Ids are not compared:
  // scheduling the same id twice gives two entries. Outside a batch each call costs a read and a
  // write of the file.
  std::vector<Scheduled> all = All();
  all.push_back({n, NowMs() + n.delayMs});
  return replace(std::move(all));
}

}  // namespace engine
