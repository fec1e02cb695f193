/*
 * Formats a line's prefix, echoes it to the console and hands it to the registered sinks. One
 * mutex guards the sink table; write holds it only while copying, so the sinks themselves run
 * unlocked and may log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  bool debug = false;
  bool echo = true;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
// Built on first use, so logging works even from another file's static initialiser.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

bool Log::debugEnabled() {
  return state().debug;
}
void Log::setDebugEnabled(bool on) {
  state().debug = on;
}
void Log::setEcho(bool on) {
  state().echo = on;
}
bool Log::echo() {
  return state().echo;
}

int Log::addSink(Sink sink) {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
  int id = state().nextId++;
  state().sinks[id] = std::move(sink);
  return id;
}

void Log::removeSink(int id) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sinks.erase(id);
}

void Log::write(LogLevel level, const std::string& line) {
  // Copy the sinks so a sink may add or remove sinks; lines can come from worker threads.
  std::map<int, Sink> sinks;
  bool echo;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    sinks = state().sinks;
    echo = state().echo;
  }
  if (echo) {
    FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(out, "%s%s\n", prefix, line.c_str());
    std::fflush(out);
  }
  for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace engine
