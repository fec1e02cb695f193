#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on the player's data folder, held for as long as the object lives, so
// that a second copy of the game cannot play on the same store and reminders and undo
// the first one's progress. The folder itself is locked (flock on the directory), which
// needs no file of ours in it and works on a read-only folder too. The descriptor is not
// inherited by programs the game starts.
class DataFolderLock {
 public:
  enum class Result {
    Locked,         // ours until Release or the end of the process
    HeldElsewhere,  // another process holds it
    Unavailable,    // the folder cannot be opened or locked; `error` says why
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // `folder` must exist. Does not wait for another holder.
  Result Acquire(const std::filesystem::path& folder, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
