#pragma once
#include "engine/core/data_folder_lock.h"

namespace engine {

// The desktop's data folder lock: an advisory flock on the folder itself, which needs no
// file of ours in it and works on a read-only folder too. The descriptor is not inherited
// by programs the game starts.
class FlockDataFolderLock final : public DataFolderLock {
 public:
  static FlockDataFolderLock& get();

  Result Acquire(const std::filesystem::path& folder, std::string& error) override;
  void Release() override;

 private:
  FlockDataFolderLock() = default;
  int fd_ = -1;
};

}  // namespace engine
