/*
 * Saves the number as the selected level, without a range check, before the scene change starts.
 */
#include "src/game/dummy.h"

#include "engine/prefs/player_prefs.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/scene_change.h"

namespace rr {

void Dummy::SelectLevel(int _val) {
  engine::PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, _val);
  SceneChange::LoadViaLoadingScene(SceneNames::kStoredLevel);
}

}  // namespace rr
