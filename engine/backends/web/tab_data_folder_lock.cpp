#include "engine/backends/web/tab_data_folder_lock.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// 0 held, 1 held by another tab, 2 not to be had here (why in `why`).
// clang-format off
EM_JS(int, lockState, (char* why, int size), { return Module.ringrider.lockCode(why, size); });
// clang-format on
}  // namespace

TabDataFolderLock& TabDataFolderLock::get() {
  static TabDataFolderLock& lock = *new TabDataFolderLock;
  return lock;
}

DataFolderLock::Result TabDataFolderLock::Acquire(const std::filesystem::path&,
                                                  std::string& error) {
  char why[256] = {};
  switch (lockState(why, sizeof why)) {
    case 0:
      return Result::Locked;
    case 1:
      error = "the game is open in another tab of this site; close that one first";
      return Result::HeldElsewhere;
    default:
      error = why;
      return Result::Unavailable;
  }
}

}  // namespace engine
