/*
 * Sets up the riding scene: it publishes itself as _instance, attaches the ride session, fills in
 * missing level and bike choices, and puts one bike at the level's start. Set_InitialProperties
 * does the bike work and reads the level from LevelManager, which must have settled it by then.
 * Reviving is forwarded to the session.
 */
#include "src/game/game_manager.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/game/collision_handler.h"
#include "src/game/level_manager.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

void GameManager::Awake() {
  _instance = this;
  session_.attach(*this);
  if (_gEnvi) _gEnvi->SetActive(true);
}

void GameManager::Start() {
  // Only missing keys are written, so an earlier choice survives. The default level is 1, the
  // default bike 0.
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Level))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 1);
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Bike))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 0);
}

void GameManager::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void GameManager::Set_InitialProperties() {
  session_.Begin();
  mi_SelectedBike = MyGamePrefs::SelectedBike();
  // An empty mg_Bikes lands here too; the empty() test further down stops it before index 0 is
  // used.
  if (mi_SelectedBike >= static_cast<int>(mg_Bikes.size())) {
    Log::Warning("GameManager: bike ", mi_SelectedBike, " is not in this scene; riding bike 0");
    mi_SelectedBike = 0;
  }
  // Every bike goes off first, so one chosen by an earlier call does not stay active beside the
  // new one.
  for (auto& b : mg_Bikes)
    if (b) b->SetActive(false);
  if (mg_Bikes.empty() || !mg_Bikes[mi_SelectedBike]) {
    Log::Error("GameManager: the scene has no bike to ride");
    return;
  }
  mg_SelectedBike = mg_Bikes[mi_SelectedBike];

  // Place before activating, so the bike wakes (and its body is made) at the start.
  int level = LevelManager::_instance ? LevelManager::_instance->mi_SelectedLevel : 0;
  Transform* bt = mg_SelectedBike->transform();
  // The level number is the index, with no offset. A level without a start point leaves the bike
  // where it stands.
  if (level >= 0 && level < static_cast<int>(mt_BikePos.size()) && mt_BikePos[level])
    bt->SetPositionAndRotation(mt_BikePos[level]->position(), mt_BikePos[level]->rotation());
  mg_SelectedBike->SetActive(true);

  if (BikeCamera::_instance) BikeCamera::_instance->target = bt;
  scr_CollisionHandler = nullptr;
  // Found by position, as the bike's third child: reordering the bike's children would break this
  // lookup.
  if (bt->childCount() > 2)
    scr_CollisionHandler = bt->GetChild(2)->gameObject()->GetComponent<CollisionHandler>();
  // A bike from an earlier ride in this scene starts at rest.
  if (Rigidbody* rb = mg_SelectedBike->GetComponent<Rigidbody>()) {
    rb->setVelocity(Vector3::zero());
    rb->setAngularVelocity(Vector3::zero());
  }
}

void GameManager::Call_ResumeGame() {
  session_.Revive();
}

int GameManager::LevelReward(int level) const {
  if (level < 0 || level >= static_cast<int>(mi_LevelRewards.size())) {
    Log::Warning("GameManager: no base reward for level ", level, "; paying 0");
    return 0;
  }
  return mi_LevelRewards[level];
}

BikeControl* GameManager::selectedBike() const {
  return mg_SelectedBike ? mg_SelectedBike->GetComponent<BikeControl>() : nullptr;
}

}  // namespace rr
