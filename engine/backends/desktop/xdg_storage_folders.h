#pragma once
#include "engine/core/storage_folders.h"

namespace engine {

// The desktop's folders: ringrider under the user's XDG base folders ($XDG_DATA_HOME,
// $XDG_CONFIG_HOME, $XDG_CACHE_HOME when absolute, else ~/.local/share, ~/.config,
// ~/.cache), read afresh on every call.
class XdgStorageFolders final : public StorageFolders {
 public:
  static XdgStorageFolders& get();
  std::filesystem::path dataDir() const override;
  std::filesystem::path configDir() const override;
  std::filesystem::path cacheDir() const override;

 private:
  XdgStorageFolders() = default;
};

}  // namespace engine
