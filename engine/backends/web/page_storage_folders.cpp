/*
 * Creates the one PageStorageFolders on first use and never deletes it.
 */
#include "engine/backends/web/page_storage_folders.h"

namespace engine {

PageStorageFolders& PageStorageFolders::get() {
  static PageStorageFolders& folders = *new PageStorageFolders;
  return folders;
}

}  // namespace engine
