/*
 * Connects the backend's crash catcher to a report path in the data folder, and on a later run
 * moves the report it left into an archive folder. The catcher pointer and the installed flag are
 * shared by all calls and have no lock.
 */
#include "engine/services/crash_reporter.h"

#include <unistd.h>

#include <ctime>
#include <fstream>

#include "engine/services/crash_catcher.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
CrashCatcher* gCatcher = nullptr;
bool gInstalled = false;
}  // namespace

void CrashReporter::UseCatcher(CrashCatcher* catcher) {
  // The outgoing catcher must be uninstalled while gCatcher still points at it.
  if (gInstalled && gCatcher != catcher) Uninstall();
  gCatcher = catcher;
}

fs::path CrashReporter::ReportPath(const fs::path& dataDir) {
  return dataDir / "crash-report.txt";
}

bool CrashReporter::installed() {
  return gInstalled;
}

bool CrashReporter::Install(const fs::path& dataDir, const std::string& version) {
  if (!gCatcher) return false;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  fs::path report = ReportPath(dataDir);
  // The process id keeps two running copies of the program from writing the same temporary file.
  CrashCatcher::Target target{report, report.string() + "." + std::to_string(::getpid()) + ".part",
                              version};
  if (!gCatcher->Install(target)) return false;
  gInstalled = true;
  return true;
}

void CrashReporter::Uninstall() {
  if (!gInstalled) return;
  if (gCatcher) gCatcher->Uninstall();
  gInstalled = false;
}

std::optional<CrashReporter::Report> CrashReporter::TakePendingReport(const fs::path& dataDir) {
  fs::path path = ReportPath(dataDir);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  Report r;
  std::string stamp;
  {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      // For "signal: SIGSEGV (x)" the value starts at 8 and the next space is at 15, so 7
      // characters are kept. Without a space the count is huge and substr stops at the line's end.
      if (line.rfind("signal: ", 0) == 0) r.signal = line.substr(8, line.find(' ', 8) - 8);
      if (line.rfind("exception: ", 0) == 0) r.exception = line.substr(11);
      if (line.rfind("time: ", 0) == 0) stamp = line.substr(6, line.find(' ', 6) - 6);
    }
  }
  // A report without a time line is named after the present time.
  if (stamp.empty()) stamp = std::to_string(std::time(nullptr));
  fs::path folder = dataDir / "crash-reports";
  fs::create_directories(folder, ec);
  fs::path target = folder / ("crash-" + stamp + ".txt");
  // Two crashes with one stamp must not overwrite each other: the second becomes
  // "crash-STAMP-1.txt".
  for (int n = 1; fs::exists(target, ec); ++n)
    target = folder / ("crash-" + stamp + "-" + std::to_string(n) + ".txt");
  fs::rename(path, target, ec);
  if (ec) {
    // A report that cannot be moved would be reported at every launch: drop it instead.
    fs::remove(path, ec);
    target.clear();
  }
  r.movedTo = target;
  return r;
}

}  // namespace engine
