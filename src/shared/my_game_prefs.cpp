/*
 * Reads and writes the game's preferences straight in PlayerPrefs, so each call sees the value
 * stored last. What comes back is checked or padded on reading, and the bike functions share one
 * padded unlock string.
 */
#include "src/shared/my_game_prefs.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"
#include "src/shared/game_names.h"

namespace rr {

using engine::PlayerPrefs;

StoredInt::operator int() const {
  return PlayerPrefs::GetInt(key_, default_);
}

StoredInt& StoredInt::operator=(int v) {
  PlayerPrefs::SetInt(key_, v);
  return *this;
}

void MyGamePrefs::ToggleSound() {
  _iSoundStatus = (_iSoundStatus != 1) ? 1 : 0;
}

void MyGamePrefs::ToggleControlls() {
  _iControlls = (_iControlls != 1) ? 1 : 0;
}

float MyGamePrefs::SoundVolume() {
  return _iSoundStatus == 1 ? 1.0f : 0.0f;
}

std::string MyGamePrefs::SceneForLevel(int level) {
  // Only the forest list is consulted, so a level in neither list, such as 25, gets the snow
  // scene.
  bool forest =
      std::find(_iForestLevels.begin(), _iForestLevels.end(), level) != _iForestLevels.end();
  return forest ? SceneNames::kForest : SceneNames::kSnow;
}

int MyGamePrefs::SelectedLevel() {
  int v = PlayerPrefs::GetInt(Selected_Level, 1);
  return v >= 1 && v <= kLevelCount ? v : 1;
}

int MyGamePrefs::SelectedBike() {
  int v = PlayerPrefs::GetInt(Selected_Bike, 0);
  return v >= 0 && v < kBikeCount ? v : 0;
}

std::string MyGamePrefs::UnlockedBikesString() {
  std::string s = PlayerPrefs::GetString(UnlockedBikes, kDefaultUnlockedBikes);
  // A stored "101" gains seven zeros, so IsBikeUnlocked and UnlockBike can index any bike from 0
  // to 9. A longer string keeps its extra characters.
  if (s.size() < static_cast<size_t>(kBikeCount)) s.append(kBikeCount - s.size(), '0');
  return s;
}

bool MyGamePrefs::IsBikeUnlocked(int bike) {
  if (bike < 0 || bike >= kBikeCount) return false;
  return UnlockedBikesString()[static_cast<size_t>(bike)] == '1';
}

void MyGamePrefs::UnlockBike(int bike) {
  if (bike < 0 || bike >= kBikeCount) return;
  std::string s = UnlockedBikesString();
  s[static_cast<size_t>(bike)] = '1';
  PlayerPrefs::SetString(UnlockedBikes, s);
}

bool MyGamePrefs::UnlockNextLevel(int finishedLevel) {
  int unlocked = PlayerPrefs::GetInt(UnlockedLevels, 1);
  // With 5 stored, finishing level 3 again changes nothing and finishing 5 stores 6, so replays
  // never move progress.
  if (finishedLevel != unlocked || unlocked >= kLevelCount) return false;
  PlayerPrefs::SetInt(UnlockedLevels, unlocked + 1);
  return true;
}

}  // namespace rr
