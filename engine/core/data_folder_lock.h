#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A lock on the player's data folder, held until Release or the end of the process, so
// that a second copy of the game cannot play on the same store and reminders and undo
// the first one's progress. Each backend keeps the rule its own way: the desktop locks
// the folder against other processes, a browser against other tabs of the same site.
class DataFolderLock {
 public:
  enum class Result {
    Locked,         // ours until Release or the end of the process
    HeldElsewhere,  // another copy holds it; `error` may say where
    Unavailable,    // the folder cannot be locked here; `error` says why
  };

  virtual ~DataFolderLock() = default;
  // `folder` must exist. Does not wait for another holder.
  virtual Result Acquire(const std::filesystem::path& folder, std::string& error) = 0;
  virtual void Release() = 0;
};

}  // namespace engine
