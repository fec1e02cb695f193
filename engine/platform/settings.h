#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Game settings: a registry of typed keys with built-in defaults, overridden by a JSON file.
//
// Code defines every key it reads, with its default, and a number with its range too:
//   Settings::define("productName", std::string("Ring Rider"));
//   Settings::define("ads.fillRate", 0.8f, 0.0f, 1.0f);
// A dot in a key name is a level of nesting in the file, and the only way to write it:
//   { "productName": "Ring Rider", "ads": { "fillRate": 0.5 } }
// A file sets only the keys it names; the others keep their values. A key the game does not
// define, or a value of the wrong type, is an error naming the key; that key keeps its value
// while the rest of the file still applies. A number outside its key's range is such an error
// too, so readers take what they get. A file that is not valid JSON applies nothing.
// Comments (// and /* */) are allowed in the file.
//
// Types: bool (JSON true/false), int (a whole JSON number in range), float (any JSON number),
// string, string list (array of strings). Main thread only.
class Settings {
 public:
  enum class Type { Bool, Int, Float, String, StringList };

  // Defining a key again replaces its default and value; changing its type asserts, and so
  // does a default outside the range (both ends included).
  static void define(const std::string& key, bool defaultValue);
  static void define(const std::string& key, int defaultValue, int min, int max);
  static void define(const std::string& key, float defaultValue, float min, float max);
  // A number needs its range; without these an int would quietly define a bool.
  static void define(const std::string& key, int defaultValue) = delete;
  static void define(const std::string& key, float defaultValue) = delete;
  static void define(const std::string& key, double defaultValue) = delete;
  static void define(const std::string& key, const std::string& defaultValue);
  static void define(const std::string& key, const char* defaultValue) {
    define(key, std::string(defaultValue));
  }
  static void define(const std::string& key, const std::vector<std::string>& defaultValue);
  static bool defined(const std::string& key);
  // Forgets every key (tests start from an empty registry).
  static void clear();
  // Every key back to its default.
  static void resetToDefaults();

  struct LoadResult {
    bool found = false;  // the file existed and was read
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
  };
  // Merges `file` over the current values. Errors also go to Log::Error. A missing file is
  // an error unless `optional`.
  static LoadResult loadFile(const std::filesystem::path& file, bool optional = false);
  // settings.json in the config folder of the backend's storage (the desktop's:
  // $XDG_CONFIG_HOME/ringrider when that is an absolute path, else ~/.config/ringrider).
  static std::filesystem::path defaultConfigPath();
  // The command line's --settings FILE when given, else the user's file if there is one.
  static LoadResult loadDefault(const std::filesystem::path& settingsArg = {});

  // Reading an undefined key, or as another type, is a programming error: it asserts (and
  // returns an empty value in a release build).
  static bool getBool(const std::string& key);
  static int getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static std::string getString(const std::string& key);
  static std::vector<std::string> getStringList(const std::string& key);

  // For the command line and for tests. Each returns false, after Log::Error, when the key
  // is undefined, of another type (an int is accepted for a float key) or the number is
  // outside its range; the key then keeps its value.
  static bool setBool(const std::string& key, bool value);
  static bool setInt(const std::string& key, int value);
  static bool setFloat(const std::string& key, float value);
  static bool setString(const std::string& key, const std::string& value);
  static bool setStringList(const std::string& key, const std::vector<std::string>& value);
  // A value typed on a command line: taken as is for a string key and read as JSON for the
  // others (true, 3, 0.5, ["a","b"]). Returns the error (also logged), empty on success.
  static std::string setFromText(const std::string& key, const std::string& text);

  static Type typeOf(const std::string& key);
  // The current values as a settings file would write them (nested, indented).
  static std::string toJson();
};

}  // namespace engine
