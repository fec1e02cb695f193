#pragma once
#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Progress lines go to stdout, warnings and errors to stderr. Debug lines print
// only while the debug log is on; errors always print. Sinks see every line that
// prints, so tools can wait for a message.
class Log {
 public:
  template <class... A>
  static void Debug(const A&... a) {
    if (debugEnabled()) write(LogLevel::Debug, concat(a...));
  }
  template <class... A>
  static void Info(const A&... a) {
    write(LogLevel::Info, concat(a...));
  }
  template <class... A>
  static void Warning(const A&... a) {
    write(LogLevel::Warning, concat(a...));
  }
  template <class... A>
  static void Error(const A&... a) {
    write(LogLevel::Error, concat(a...));
  }

  static bool debugEnabled();
  static void setDebugEnabled(bool on);
  // Off: lines still reach sinks but are not echoed (tests keep their output short).
  static void setEcho(bool on);
  static bool echo();

  using Sink = std::function<void(LogLevel, const std::string&)>;
  static int addSink(Sink sink);
  static void removeSink(int id);

  static void write(LogLevel level, const std::string& line);

 private:
  template <class... A>
  static std::string concat(const A&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
  }
};

}  // namespace engine
