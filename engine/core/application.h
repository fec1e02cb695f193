#pragma once
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android };

inline std::filesystem::path defaultAssetsPath() {
  std::error_code ec;
  if (std::filesystem::is_directory("assets", ec)) return std::filesystem::absolute("assets", ec);
#ifdef RR_DEFAULT_ASSETS_DIR
  return RR_DEFAULT_ASSETS_DIR;
#else
  return "assets";
#endif
}

// Facts about the running program that game code asks for.
struct Application {
  static inline std::string productName = "Ring Rider";
  static inline std::string identifier = "com.harborlane.ringrider";
  static inline std::string version = "0.1.0";
  static inline RuntimePlatform platform = RuntimePlatform::Desktop;
  static inline bool isHeadless = true;
  static inline std::filesystem::path persistentDataPath;
  // The data designers edit: ./assets when the program runs from the project folder,
  // else the folder the build was configured from.
  static inline std::filesystem::path assetsPath = defaultAssetsPath();

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void clearQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
