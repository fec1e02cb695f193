#pragma once
#include <filesystem>
#include <string>

#include "engine/core/assets_folder.h"

namespace engine {

enum class RuntimePlatform { Desktop, Android };

// Facts about the running program that game code asks for.
struct Application {
  static inline std::string productName = "Ring Rider";
  static inline std::string identifier = "com.harborlane.ringrider";
  static inline std::string version = "0.1.0";
  static inline RuntimePlatform platform = RuntimePlatform::Desktop;
  static inline bool isHeadless = true;
  static inline std::filesystem::path persistentDataPath;
  // The data designers edit; empty when no folder holds it (AssetsFolder).
  static inline std::filesystem::path assetsPath = AssetsFolder::Find();
  // Where the site that serves the game serves its files (a browser build's page folder,
  // ending in '/'); empty for a program run from its own files.
  static inline std::string siteUrl;

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void clearQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
