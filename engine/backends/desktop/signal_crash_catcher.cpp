/*
 * Writes a crash report when a fatal signal arrives or the C++ runtime calls terminate, then lets
 * the process die by the default action. Install fills the global state g and hooks both paths;
 * onFatalSignal and onTerminate then share writeReport, with gReporting letting only the first of
 * them write. The report is built from fixed buffers and direct system calls, because the heap may
 * be damaged or locked at that moment.
 */
#include "engine/backends/desktop/signal_crash_catcher.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

namespace engine {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler touches is set up before a crash can happen.
struct HandlerState {
  // Fixed arrays let the handler read the paths and texts without allocating.
  char reportPath[4096] = {};
  char tempPath[4096] = {};
  char version[64] = {};
  char exception[512] = {};
  struct sigaction previous[kSignalCount] = {};
  std::terminate_handler previousTerminate = nullptr;
  bool installed = false;
};
HandlerState g;
// The first exchange to find 0 here writes the report; later faults and other threads skip it.
std::atomic<int> gReporting{0};

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGFPE:
      return "SIGFPE";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
  }
  return "signal";
}

void put(int fd, const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    // write may take only part of the text, so the loop continues from where it stopped and gives
    // up on an error.
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void putNumber(int fd, long long v, int width = 0) {
  char buf[24];
  int i = sizeof(buf);
  bool neg = v < 0;
  // Negating in unsigned arithmetic also works for the lowest long long, whose positive value
  // would not fit.
  unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : v;
  buf[--i] = '\0';
  do {
    // Digits are stored from the end backwards, then padded with zeros up to width: 7 with width 2
    // becomes "07". A minus sign comes on top of the width.
    buf[--i] = static_cast<char>('0' + u % 10);
    u /= 10;
    --width;
  } while (u && i > 1);
  while (width-- > 0 && i > 1) buf[--i] = '0';
  if (neg && i > 0) buf[--i] = '-';
  put(fd, buf + i);
}

// Calendar date of a day count since 1970-01-01, by arithmetic alone.
void civil(long long days, long long& y, int& m, int& d) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so it does
  // not shift the other months.
  days += 719468;
  // An era is 400 years, or 146097 days; the adjustment rounds down for negative counts too.
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long doe = days - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. Day 0 of 1970 arrives here with doy 306, giving mp 10, which is
  // January 1, and the year goes up by one for January and February.
  long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

void writeReport(int sig) {
  // The text goes to the temporary path and is renamed at the end, so an unfinished report never
  // appears under the final name. The rename needs both paths on one file system.
  int fd = ::open(g.tempPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  long long secs = ts.tv_sec;
  long long y;
  int mo, d;
  civil(secs / 86400, y, mo, d);
  // Seconds into the UTC day: 3661 prints as 01:01:01.
  long long rest = secs % 86400;
  put(fd, "crash report\ntime: ");
  putNumber(fd, secs);
  put(fd, " (");
  putNumber(fd, y, 4);
  put(fd, "-");
  putNumber(fd, mo, 2);
  put(fd, "-");
  putNumber(fd, d, 2);
  put(fd, " ");
  putNumber(fd, rest / 3600, 2);
  put(fd, ":");
  putNumber(fd, rest / 60 % 60, 2);
  put(fd, ":");
  putNumber(fd, rest % 60, 2);
  put(fd, " UTC)\nversion: ");
  put(fd, g.version);
  put(fd, "\nsignal: ");
  put(fd, signalName(sig));
  put(fd, " (");
  putNumber(fd, sig);
  put(fd, ")\n");
  if (g.exception[0]) {
    put(fd, "exception: ");
    put(fd, g.exception);
    put(fd, "\n");
  }
  put(fd, "backtrace:\n");
  void* frames[64];
  int n = backtrace(frames, 64);
  // Writes straight to the descriptor, unlike backtrace_symbols, which allocates its result.
  backtrace_symbols_fd(frames, n, fd);
  ::close(fd);
  ::rename(g.tempPath, g.reportPath);
}

void onFatalSignal(int sig, siginfo_t*, void*) {
  // A second fault while reporting (or the abort after an uncaught exception that was
  // already written down) goes straight to the default action.
  if (gReporting.exchange(1) == 0) writeReport(sig);
  // SA_RESETHAND put the default action back; the raised signal is delivered as soon
  // as this handler returns, and a fault re-executes with the default action anyway.
  raise(sig);
}

void onTerminate() {
  const char* what = "unknown exception";
  std::string copy;
  if (auto e = std::current_exception()) {
    try {
      // Rethrowing gives access to the message; it is copied so that it outlives the exception
      // object.
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      copy = ex.what();
      what = copy.c_str();
    } catch (...) {
    }
  } else {
    what = "terminate called without an active exception";
  }
  // Leaves the last byte alone, which is zero from the start, so a long message is cut but still
  // terminated.
  std::strncpy(g.exception, what, sizeof(g.exception) - 1);
  if (gReporting.exchange(1) == 0) writeReport(SIGABRT);
  // With the default action back, abort ends the process without entering onFatalSignal again.
  signal(SIGABRT, SIG_DFL);
  std::abort();
}

bool copyPath(char* dst, size_t size, const std::string& src) {
  // The terminator has to fit as well, so 4095 characters is the longest path; a longer one is
  // refused, not cut.
  if (src.size() + 1 > size) return false;
  std::memcpy(dst, src.c_str(), src.size() + 1);
  return true;
}

}  // namespace

SignalCrashCatcher& SignalCrashCatcher::get() {
  static SignalCrashCatcher& catcher = *new SignalCrashCatcher;
  return catcher;
}

bool SignalCrashCatcher::Install(const Target& target) {
  if (!copyPath(g.reportPath, sizeof(g.reportPath), target.report.string()) ||
      !copyPath(g.tempPath, sizeof(g.tempPath), target.temp.string()))
    return false;
  std::strncpy(g.version, target.version.c_str(), sizeof(g.version) - 1);
  // A repeated Install only refreshes the paths and the version. Hooking again would save our own
  // handlers as the previous ones.
  if (g.installed) return true;

  // The first backtrace loads the unwinder; doing it here keeps the handler from
  // loading a library (and allocating) in the middle of a crash.
  void* warm[4];
  backtrace(warm, 4);

  struct sigaction sa {};
  sa.sa_sigaction = onFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], &sa, &g.previous[i]) != 0) {
      // Puts back the signals already taken, so a failed Install leaves no handler behind.
      for (int j = 0; j < i; ++j) sigaction(kSignals[j], &g.previous[j], nullptr);
      return false;
    }
  }
  g.previousTerminate = std::set_terminate(onTerminate);
  gReporting = 0;
  g.installed = true;
  return true;
}

void SignalCrashCatcher::Uninstall() {
  // Without an Install there are no saved handlers to restore.
  if (!g.installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
  std::set_terminate(g.previousTerminate);
  g.installed = false;
}

}  // namespace engine
