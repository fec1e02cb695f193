#pragma once
#include <filesystem>

namespace engine {

// Where a run keeps what outlasts it, as the backend in use says: the desktop's XDG base
// folders, a browser's folders kept in its own storage. Start-up chooses them before
// anything is read or written.
class StorageFolders {
 public:
  virtual ~StorageFolders() = default;
  // The player's data: preferences, the event log, reminders, ghosts.
  virtual std::filesystem::path dataDir() const = 0;
  // The user's own files for the game: settings, the pad's mappings.
  virtual std::filesystem::path configDir() const = 0;
  // What can be made again: synthesised sounds.
  virtual std::filesystem::path cacheDir() const = 0;

  static void Use(StorageFolders* folders) { current_ = folders; }
  // The folders start-up chose; a program that reads them before choosing is a bug and
  // stops with a message.
  static const StorageFolders& current();

 private:
  static inline StorageFolders* current_ = nullptr;
};

}  // namespace engine
