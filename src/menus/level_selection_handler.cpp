/*
 * Opens the level page near the player's progress, hides the locks of opened levels and takes a
 * valid choice on to the garage scene. The unlocked count is read from the preferences at each
 * use, with 1 as the fallback. levelProblem is an optional check whose empty answer means the
 * level can be played; it runs for opened levels at the start and again when one is chosen.
 */
#include "src/menus/level_selection_handler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/scrollbar.h"
#include "src/ads/ad_manager.h"
#include "src/game/sound_manager.h"
#include "src/menus/loading_manager.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

using engine::PlayerPrefs;

namespace {
int storedUnlockedCount() {
  return PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1);
}
}  // namespace

void LevelSelectionHandler::Awake() {
  _instance = this;
}

void LevelSelectionHandler::Start() {
  // Only missing keys are written, so a first start has level 1 open and selected while stored
  // progress stays.
  if (!PlayerPrefs::HasKey(MyGamePrefs::UnlockedLevels))
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 1);
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Level))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 1);
  Set_ScrollOnPosition();
  Check_LevelLock();
  checkLevelFiles();
}

float LevelSelectionHandler::ScrollValueFor(int unlockedCount) {
  float v = (static_cast<float>(unlockedCount) + 0.5f) / MyGamePrefs::kLevelCount - 0.05f;
  // Clamped because the stored count is not limited to the number of levels.
  return engine::Mathf::Clamp01(v);
}

void LevelSelectionHandler::Set_ScrollOnPosition() {
  unlockedLvls = storedUnlockedCount();
  if (scroll) scroll->setValue(ScrollValueFor(unlockedLvls));
}

void LevelSelectionHandler::Check_LevelLock() {
  unlockedLvls = storedUnlockedCount();
  // Bounded at both ends: a negative count opens nothing, and 12 unlocked with 10 lock images
  // hides 10.
  int open = std::min<long>(std::max(unlockedLvls, 0), static_cast<long>(mg_LockImage.size()));
  for (int i = 0; i < open; ++i)
    if (mg_LockImage[i]) mg_LockImage[i]->SetActive(false);
}

// Locked levels wait: they cannot be chosen anyway, and are looked at once they open.
void LevelSelectionHandler::checkLevelFiles() {
  if (!levelProblem) return;
  int open = std::min(storedUnlockedCount(), MyGamePrefs::kLevelCount);
  for (int n = 1; n <= open; ++n) markBroken(n, levelProblem(n));
}

void LevelSelectionHandler::markBroken(int level, const std::string& problem) {
  // Levels count from 1, images from 0. A level of 0 would wrap to a huge index and fail the size
  // test.
  size_t i = static_cast<size_t>(level - 1);
  if (i < brokenImages.size() && brokenImages[i]) brokenImages[i]->SetActive(!problem.empty());
  if (!problem.empty()) engine::Log::Error("level ", level, " cannot be played: ", problem);
}

void LevelSelectionHandler::SelectLevel(int _val) {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (_val < 1 || _val > MyGamePrefs::kLevelCount) return;
  // Range and lock are tested before the file, so levelProblem is not asked about a locked level.
  if (storedUnlockedCount() < _val) return;
  // Read again as it is chosen: the file may have changed since the page opened.
  if (levelProblem) {
    std::string problem = levelProblem(_val);
    markBroken(_val, problem);
    if (!problem.empty()) return;
  }
  // Reached only when every check has passed, and stored before the load so the choice is in place
  // for the next scene.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, _val);
  LoadingManager::LoadViaLoadingScene(SceneNames::kGarage);
  if (AdManager::instance) AdManager::instance->RunActions(Actiontype::LvlSelection_Play, 1, 0);
}

}  // namespace rr
