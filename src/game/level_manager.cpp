/*
 * Turns the stored level number into one awake level root and starts the ride on it. Start puts
 * the roots to sleep, settles on an index, builds that root's LevelContent while it still sleeps,
 * and wakes it. The clock and GameManager's setup follow, so both find the level in place. A level
 * that has a recorded error, or whose content fails to build, leaves through refuse to the menu
 * before either is started.
 */
#include "src/game/level_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "src/game/game_manager.h"
#include "src/game/level_content.h"
#include "src/game/timer_handler.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/scene_change.h"

using namespace engine;

namespace rr {

void LevelManager::Awake() {
  _instance = this;
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Level))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 1);
}

// The riding scene's builder makes this object before the bikes, the camera and
// the level roots, so this Start runs ahead of theirs; the unchosen roots stay
// asleep.
void LevelManager::Start() {
  Enable_Level();
}

void LevelManager::OnDestroy() {
  // A newer manager may already have taken the slot in its Awake; that one must stay.
  if (_instance.get() == this) _instance = nullptr;
}

void LevelManager::Enable_Level() {
  for (auto& l : mg_Levels)
    if (l) l->SetActive(false);
  int count = static_cast<int>(mg_Levels.size());
  if (count == 0) {
    Log::Error("LevelManager: the scene has no level roots");
    return;
  }
  // Stored levels count from 1, the vectors from 0: level 3 is index 2.
  mi_SelectedLevel = MyGamePrefs::SelectedLevel() - 1;
  if (int stored = PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, 1);
      stored != mi_SelectedLevel + 1)
    Log::Warning("LevelManager: stored level ", stored, " is not a level; playing level 1");
  // With five roots, stored level 7 gives index 6 and falls back to 0. This has to come before the
  // first indexing below.
  if (mi_SelectedLevel >= count) {
    Log::Warning("LevelManager: level ", mi_SelectedLevel + 1,
                 " is not in this scene; playing level 1");
    mi_SelectedLevel = 0;
  }
  // Tested before the search below, which would otherwise put another level in the refused one's
  // place. levelErrors may be shorter than mg_Levels, hence the size check.
  if (!mg_Levels[mi_SelectedLevel] && mi_SelectedLevel < static_cast<int>(levelErrors.size()) &&
      !levelErrors[mi_SelectedLevel].empty())
    return refuse(levelErrors[mi_SelectedLevel]);
  if (!mg_Levels[mi_SelectedLevel]) {
    // Level from the other riding scene (opened by hand): the first level this
    // one has.
    for (int i = 0; i < count; ++i)
      if (mg_Levels[i]) {
        Log::Warning("LevelManager: level ", mi_SelectedLevel + 1,
                     " is not in this scene; playing level ", i + 1);
        mi_SelectedLevel = i;
        break;
      }
  }
  if (GameObject* root = mg_Levels[mi_SelectedLevel].get()) {
    if (LevelContent* content = root->GetComponent<LevelContent>()) {
      // Built before the root wakes, so a failed build leaves it asleep and enabled_ false.
      content->Build();
      if (!content->error().empty()) return refuse(content->error());
    }
    root->SetActive(true);
  }
  enabled_ = true;

  float seconds = 0.0f;
  if (mi_SelectedLevel < static_cast<int>(mi_LevelTimes.size()))
    seconds = static_cast<float>(mi_LevelTimes[mi_SelectedLevel]);
  else
    Log::Error("LevelManager: no time for level ", mi_SelectedLevel + 1);
  if (TimerHandler::_instance) TimerHandler::_instance->Run(seconds);

  if (GameManager::_instance) GameManager::_instance->Set_InitialProperties();
}

void LevelManager::refuse(const std::string& error) {
  Log::Error("LevelManager: level ", mi_SelectedLevel + 1, " cannot be played: ", error);
  MyGamePrefs::mi_UIPageEnableID = MenuPages::kLevelSelection;
  SceneChange::LoadViaLoadingScene(SceneNames::kMenu);
}

GameObject* LevelManager::currentLevelRoot() const {
  if (!enabled_ || mi_SelectedLevel < 0 || mi_SelectedLevel >= static_cast<int>(mg_Levels.size()))
    return nullptr;
  return mg_Levels[mi_SelectedLevel].get();
}

}  // namespace rr
