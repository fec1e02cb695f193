/*
 * Hands out the folders set through Use(), and ends the program when none are set.
 */
#include "engine/core/storage_folders.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const StorageFolders& StorageFolders::current() {
  if (!current_) {
    std::fputs("no storage folders: start-up must choose a backend first\n", stderr);
    std::abort();
  }
  return *current_;
}

}  // namespace engine
