#pragma once
#include "engine/services/crash_catcher.h"

namespace engine {

// A browser's crash catcher: the page catches a trap of the game's code, an uncaught
// error or an abort, writes the report where it is told and saves it with the player's
// folders, so the next visit finds it.
class PageCrashCatcher final : public CrashCatcher {
 public:
  static PageCrashCatcher& get();
  bool Install(const Target& target) override;
  void Uninstall() override;

 private:
  PageCrashCatcher() = default;
};

}  // namespace engine
