#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Writes a crash report when the program dies of a fatal signal (SIGSEGV, SIGABRT,
// SIGFPE, SIGBUS, SIGILL) or an uncaught exception: time, version, signal, backtrace,
// into "crash-report.txt" of the data folder. The signal handler only makes
// async-signal-safe calls (no allocation, no lock) and then re-raises the signal, so
// the process still ends with the crash's own status. The next run takes the report
// and moves it into "crash-reports/".
class CrashReporter {
 public:
  // Installs the handlers, writing reports into `dataDir`. Installing again only moves
  // the target. False when a handler could not be installed.
  static bool Install(const std::filesystem::path& dataDir, const std::string& version);
  // Puts back the handlers that were there before Install.
  static void Uninstall();
  static bool installed();

  static std::filesystem::path ReportPath(const std::filesystem::path& dataDir);

  struct Report {
    std::filesystem::path movedTo;  // where the report now lies
    std::string signal;             // e.g. "SIGSEGV"
    std::string exception;          // the uncaught exception's message, if that was it
  };
  // The report left by an earlier run, moved aside so it is reported once.
  static std::optional<Report> TakePendingReport(const std::filesystem::path& dataDir);
};

}  // namespace engine
