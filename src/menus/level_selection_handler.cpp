/*
 * Shows which levels are open and takes the player from a chosen level to the garage. Start writes
 * missing defaults first, then scrolls the list and removes locks from the stored count.
 * SelectLevel checks that store again, not the unlockedLvls copy, before it saves the choice and
 * starts loading.
 */
#include "src/menus/level_selection_handler.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/scrollbar.h"
#include "src/ads/ad_manager.h"
#include "src/game/my_game_prefs.h"
#include "src/game/sound_manager.h"
#include "src/menus/loading_manager.h"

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
  if (!PlayerPrefs::HasKey(MyGamePrefs::UnlockedLevels))
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 1);
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Level))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 1);
  Set_ScrollOnPosition();
  Check_LevelLock();
}

float LevelSelectionHandler::ScrollValueFor(int unlockedCount) {
  // With ten levels, say, and 3 unlocked this is 3.5 / 10 - 0.05 = 0.30. The clamp matters at the
  // far end, where all ten would give exactly 1.
  float v = (static_cast<float>(unlockedCount) + 0.5f) / MyGamePrefs::kLevelCount - 0.05f;
  return engine::Mathf::Clamp01(v);
}

void LevelSelectionHandler::Set_ScrollOnPosition() {
  unlockedLvls = storedUnlockedCount();
  if (scroll) scroll->setValue(ScrollValueFor(unlockedLvls));
}

void LevelSelectionHandler::Check_LevelLock() {
  unlockedLvls = storedUnlockedCount();
  // Bounds the count by the overlays present: a stored 3 clears entries 0 to 2, and a negative
  // count clears none. Locks are only ever hidden here, so the scene has to start with them shown.
  int open = std::min<long>(std::max(unlockedLvls, 0), static_cast<long>(mg_LockImage.size()));
  for (int i = 0; i < open; ++i)
    if (mg_LockImage[i]) mg_LockImage[i]->SetActive(false);
}

void LevelSelectionHandler::SelectLevel(int _val) {
  // The click sounds before the checks, so a locked level is heard but goes no further.
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (_val < 1 || _val > MyGamePrefs::kLevelCount) return;
  if (storedUnlockedCount() < _val) return;
  // Stored before the load is requested, so the next scene can read the choice.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, _val);
  LoadingManager::LoadViaLoadingScene("Upgrade");
  if (AdManager::instance) AdManager::instance->RunActions(Actiontype::LvlSelection_Play, 1, 0);
}

}  // namespace rr
