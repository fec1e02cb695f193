#pragma once
#include "engine/core/storage_folders.h"

namespace engine {

// A browser's folders: under /ringrider, which the page keeps in the site's IndexedDB
// (or, where it may not, in memory for the visit). Nothing is cached: the page keeps
// only what it must, and sounds are made again each visit.
class PageStorageFolders final : public StorageFolders {
 public:
  static PageStorageFolders& get();
  std::filesystem::path dataDir() const override { return "/ringrider/data"; }
  std::filesystem::path configDir() const override { return "/ringrider/config"; }
  std::filesystem::path cacheDir() const override { return {}; }

 private:
  PageStorageFolders() = default;
};

}  // namespace engine
