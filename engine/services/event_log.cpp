/*
 * Appends records to the current file and, when the next one would take it past the cap, moves the
 * numbered files up by one and starts afresh. Append drives this: it opens the file on demand,
 * rotates if needed, then writes and flushes. A failed write drops the handle, so the next call
 * retries from the open. The failing_ flag keeps a run of failures down to one error line.
 */
#include "engine/services/event_log.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

EventLog::EventLog(Options options) : options_(std::move(options)) {
  if (options_.keepFiles < 1) options_.keepFiles = 1;
  if (options_.maxBytes < 1) options_.maxBytes = 1;
}

EventLog::~EventLog() {
  Close();
}

void EventLog::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

fs::path EventLog::RotatedPath(int n) const {
  if (n == 0) return options_.file;
  fs::path p = options_.file;
  std::string stem = p.stem().string();
  return p.replace_filename(stem + "." + std::to_string(n) + p.extension().string());
}

bool EventLog::open() {
  if (file_) return true;
  std::error_code ec;
  if (options_.file.has_parent_path()) fs::create_directories(options_.file.parent_path(), ec);
  file_ = std::fopen(options_.file.c_str(), "ab");
  if (!file_) {
    reportFailure(std::strerror(errno));
    return false;
  }
  // Append mode continues a file left by an earlier run, so its bytes count towards the cap.
  auto size = fs::file_size(options_.file, ec);
  size_ = ec ? 0 : size;
  return true;
}

void EventLog::rotate() {
  Close();
  std::error_code ec;
  fs::remove(RotatedPath(options_.keepFiles - 1), ec);
  // Highest number first, so no rename lands on a file still to be moved: with three kept, 2 is
  // removed, 1 becomes 2, and 0 becomes 1.
  for (int n = options_.keepFiles - 2; n >= 0; --n)
    if (fs::exists(RotatedPath(n), ec)) fs::rename(RotatedPath(n), RotatedPath(n + 1), ec);
  // With a single file kept the old lines simply go.
  if (options_.keepFiles == 1) fs::remove(options_.file, ec);
  size_ = 0;
}

void EventLog::reportFailure(const std::string& what) {
  if (failing_) return;
  failing_ = true;
  Log::Error("cannot write the event log ", options_.file.string(), ": ", what,
             "; events are lost until it can be written again");
}

bool EventLog::Append(const std::string& line) {
  std::uintmax_t bytes = line.size() + 1;
  if (!open()) return false;
  // An empty file takes a record of any length, since rotating would gain nothing.
  if (size_ > 0 && size_ + bytes > options_.maxBytes) {
    rotate();
    if (!open()) return false;
  }
  bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
            std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  if (!ok) {
    // Saved first, because clearerr and fclose may change errno.
    int err = errno;
    // Drop the handle: a later append starts again from a fresh open.
    std::clearerr(file_);
    Close();
    reportFailure(std::strerror(err));
    return false;
  }
  size_ += bytes;
  if (failing_) {
    failing_ = false;
    Log::Info("the event log ", options_.file.string(), " is written again");
  }
  return true;
}

}  // namespace engine
