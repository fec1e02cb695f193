#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class CrashCatcher;

// Has a crash report written when the program dies, into "crash-report.txt" of the data
// folder, by the crash catcher of the backend in use (the desktop's fatal signals and
// uncaught exceptions; a browser's trap or uncaught error). The next run takes the
// report and moves it into "crash-reports/".
class CrashReporter {
 public:
  // The backend's catcher; start-up chooses it. Without one nothing is caught.
  static void UseCatcher(CrashCatcher* catcher);
  // Starts catching, writing reports into `dataDir`. Installing again only moves the
  // target. False when there is no catcher or it could not start.
  static bool Install(const std::filesystem::path& dataDir, const std::string& version);
  // Stops catching; what caught crashes before Install does again.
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
