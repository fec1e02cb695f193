#pragma once

namespace rr {

// The game's scenes by the names they are registered and loaded under.
struct SceneNames {
  static constexpr const char* kLaunch = "Launch";  // build index 0: the framework's services
  static constexpr const char* kMenu = "F_Menu";    // build index 1
  static constexpr const char* kLoading = "Loading";
  static constexpr const char* kGarage = "Upgrade";
  static constexpr const char* kForest = "Forest";
  static constexpr const char* kSnow = "Snow";
  static constexpr const char* kStoredLevel = "F_Scene";  // opens the stored level's riding scene
};

// Tags that scene objects carry and triggers and the bike's ground read.
struct Tags {
  static constexpr const char* kPlayer = "Player";
  static constexpr const char* kMainCamera = "MainCamera";
  static constexpr const char* kUntagged = "Untagged";
  static constexpr const char* kRing = "Ring";
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kBooster = "Booster";
  static constexpr const char* kFailTrigger = "LFTrigger";
  // Exactly this on a trigger obstacle; contained in the tag of every other obstacle.
  static constexpr const char* kObstacle = "Obstacle";
  static constexpr const char* kStreet = "street";
  static constexpr const char* kWater = "Water";
  static constexpr const char* kDust = "Dust";
};

// The menu scene's pages by number, as the page switcher and MyGamePrefs::mi_UIPageEnableID
// count them.
struct MenuPages {
  static constexpr int kMainMenu = 1;
  static constexpr int kSettings = 2;
  static constexpr int kStore = 3;
  static constexpr int kFreeCoins = 5;
  static constexpr int kLevelSelection = 6;
  static constexpr int kRate = 7;
  static constexpr int kRateThanks = 8;
};

}  // namespace rr
