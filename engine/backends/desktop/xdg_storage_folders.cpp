/*
 * Joins the program's folder name to the base that XdgBaseDir finds; with XDG_CACHE_HOME unset and
 * HOME=/home/u, cacheDir gives /home/u/.cache/ringrider. Only the path is built here, no folder is
 * created.
 */
#include "engine/backends/desktop/xdg_storage_folders.h"

#include "engine/backends/desktop/user_dirs.h"

namespace engine {

XdgStorageFolders& XdgStorageFolders::get() {
  static XdgStorageFolders& folders = *new XdgStorageFolders;
  return folders;
}

std::filesystem::path XdgStorageFolders::dataDir() const {
  return XdgBaseDir("XDG_DATA_HOME", ".local/share") / "ringrider";
}

std::filesystem::path XdgStorageFolders::configDir() const {
  return XdgBaseDir("XDG_CONFIG_HOME", ".config") / "ringrider";
}

std::filesystem::path XdgStorageFolders::cacheDir() const {
  return XdgBaseDir("XDG_CACHE_HOME", ".cache") / "ringrider";
}

}  // namespace engine
