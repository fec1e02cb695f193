#pragma once
#include "engine/core/data_folder_lock.h"

namespace engine {

// One tab of the site plays at a time: the page takes a Web Lock for the data folder
// before the game starts and holds it while the tab lives. A second tab finds it held.
class TabDataFolderLock final : public DataFolderLock {
 public:
  static TabDataFolderLock& get();
  Result Acquire(const std::filesystem::path& folder, std::string& error) override;
  void Release() override {}

 private:
  TabDataFolderLock() = default;
};

}  // namespace engine
