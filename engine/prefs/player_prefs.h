#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The player's key-value store: ints, floats and strings under string keys.
//
// Backed by one SQLite file, <dataDir>/prefs.sqlite. Every Set/Delete is its own committed
// transaction (synchronous=FULL), so once it returns the value survives the process being
// killed; inside a Batch the writes are committed together instead. A Set of the value
// the key holds already, or a Delete of a key that is not there, is stored already and
// writes nothing. Reads come from one in-memory map that is updated together with the
// file.
// Until Open succeeds (or after Close) the store lives in memory only, which is also what
// play falls back to when the data folder cannot be written.
//
// Main thread only.
class PlayerPrefs {
 public:
  // Writes made while a Batch lives are stored together when the outermost Batch ends:
  // all of them, or none should the process die or the file fail first. Reads see each
  // write at once. A Batch inside another one only joins it.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Opens or creates dataDir/prefs.sqlite (creating the folder) and loads it, replacing
  // whatever the store held. A file that opens but fails the integrity check (or is no
  // store of ours) is moved aside to "prefs.sqlite.corrupt-<time>" and a fresh one is
  // started; one that cannot be opened or read (permissions, I/O errors) is left as it is.
  // Returns false, after logging one error, when preferences cannot be saved; the store
  // then works in memory (holding what could be read from an existing file).
  static bool Open(const std::filesystem::path& dataDir);
  // Back to an empty in-memory store.
  static void Close();
  static void ResetForTests() { Close(); }

  // The database file, empty while the store is in memory only.
  static const std::filesystem::path& path();
  static bool persistent();

  // The data folder of the backend's storage (the desktop's: $XDG_DATA_HOME/ringrider
  // when that is an absolute path, else ~/.local/share/ringrider).
  static std::filesystem::path DefaultDataDir();

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  // A key that holds another type reads as the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every change is already committed; kept for callers that save at checkpoints.
  static void Save() {}
};

}  // namespace engine
