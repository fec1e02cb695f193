#pragma once
#include <array>
#include <string>

#include "src/shared/game_names.h"

namespace rr {

// An integer preference read and written straight through the store, no cache:
// `MyGamePrefs::_iSoundStatus = 0;` writes, `int v = MyGamePrefs::_iSoundStatus;` reads.
class StoredInt {
 public:
  StoredInt(const char* key, int def) : key_(key), default_(def) {}
  operator int() const;
  StoredInt& operator=(int v);
  const char* key() const { return key_; }

 private:
  const char* key_;
  int default_;
};

// The game's own preference keys and the few rules about them.
struct MyGamePrefs {
  static constexpr int kLevelCount = 20;
  static constexpr int kBikeCount = 10;

  // Menu page to open on: 1 main menu, 3 store, 6 level selection. Not persisted.
  static inline int mi_UIPageEnableID = MenuPages::kMainMenu;

  static inline const std::string Selected_Level = "SelectedLevelA";
  static inline const std::string Selected_Bike = "SelectedBikeA";
  static inline const std::string SelectedGameMode = "SelectedGameModeA";
  static inline const std::string LevelStars = "LevelStarsA";
  static inline const std::string TotalCoins = "TotalCoinsA";
  static inline const std::string UnlockedLevels = "UnlockedLevelsA";
  static inline const std::string UnlockedBikes = "UnlockedBikesA";
  static inline const std::string WelcomeBonus = "WelcomeBonusA";
  static inline const std::string mb_TutoDone = "mb_TutoDoneA";
  static inline const std::string PromoDone = "PromoDoneA";

  static constexpr std::array<int, 11> _iForestLevels{1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20};
  static constexpr std::array<int, 9> _iSnowLevels{4, 5, 6, 10, 11, 12, 16, 17, 18};

  static inline StoredInt _iSoundStatus{"SoundStatus", 1};
  static inline StoredInt _iControlls{"Controlls", 1};
  // Desktop only: 1 keeps the touch pedals on screen.
  static inline StoredInt _iOnScreenControls{"OnScreenControls", 0};
  // 1 replays the best ride of a level as a ghost bike.
  static inline StoredInt _iGhostRide{"GhostRide", 1};

  static constexpr const char* kDefaultUnlockedBikes = "1000000000";
  static constexpr const char* kDefaultLevelStars = "00000000000000000000";

  // Writes 1 when the current value is not 1, else 0.
  static void ToggleSound();
  static void ToggleControlls();
  // Master volume for the sound setting: only a stored 1 means sound on.
  static float SoundVolume();

  // "Forest" when the level is one of _iForestLevels, else "Snow".
  static std::string SceneForLevel(int level);

  // The stored selection, or level 1 and bike 0 (the ones always open) when the store
  // holds something outside 1..20 or 0..9; the stored value itself is left as it is.
  // Every reader of the selection goes through these, so one stored value means the
  // same level and bike on every screen.
  static int SelectedLevel();
  static int SelectedBike();

  // Bike ownership from the unlock string; missing characters read as "0".
  static bool IsBikeUnlocked(int bike);
  static std::string UnlockedBikesString();
  // Sets character i to "1" and writes back the whole ten-character string.
  static void UnlockBike(int bike);

  // "UnlockedLevelsA" + 1, only when the finished level is the highest open one and
  // below 20. Returns whether it unlocked.
  static bool UnlockNextLevel(int finishedLevel);
};

}  // namespace rr
