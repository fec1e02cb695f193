#pragma once
#include "engine/services/crash_catcher.h"

namespace engine {

// The desktop's crash catcher: fatal signals (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL)
// and uncaught exceptions write time, version, signal and backtrace. The signal handler
// only makes async-signal-safe calls (no allocation, no lock) and then re-raises the
// signal, so the process still ends with the crash's own status.
class SignalCrashCatcher final : public CrashCatcher {
 public:
  static SignalCrashCatcher& get();

  bool Install(const Target& target) override;
  void Uninstall() override;

 private:
  SignalCrashCatcher() = default;
};

}  // namespace engine
