#include "src/game/dummy.h"

#include "engine/prefs/player_prefs.h"
#include "src/menus/loading_manager.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

void Dummy::SelectLevel(int _val) {
  engine::PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, _val);
  LoadingManager::LoadViaLoadingScene("F_Scene");
}

}  // namespace rr
