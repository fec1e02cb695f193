#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What notices, as the backend in use can, that the program is dying, and leaves a crash
// report behind for the next run: the desktop's fatal signals and uncaught exceptions, a
// browser's trap or uncaught error caught by the page. The report is text, one
// "field: value" a line, at least "time: SECONDS (...)", "version: ...", "signal: NAME
// ..." and, for an exception or error, "exception: MESSAGE"; it is written to `temp` and
// renamed to `report`, so a half-written one is never read.
class CrashCatcher {
 public:
  struct Target {
    std::filesystem::path report;
    std::filesystem::path temp;
    std::string version;
  };
  virtual ~CrashCatcher() = default;
  // Starts catching, writing to `target`; again only moves the target. False when it
  // cannot catch here.
  virtual bool Install(const Target& target) = 0;
  // Puts back whatever caught crashes before.
  virtual void Uninstall() = 0;
};

}  // namespace engine
