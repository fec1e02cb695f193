/*
 * Keeps the rings still to be taken as a list whose front is the one due, filled in Start from the
 * children of mg_CheckpointObj in child order. Taking a ring needs two calls: RemoveCheckpoint
 * drops it, then Assign_NextCheckpoint moves the target on or, when the list is empty, tells the
 * ride session.
 */
#include "src/game/check_point_handler.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/level_play_hooks.h"
#include "src/game/ride_session.h"

using namespace engine;

namespace rr {

void CheckPointHandler::Awake() {
  // Only the played level's handler wakes.
  _instance = this;
  LevelPlayHooks::Install();
}

bool CheckPointHandler::NextCheckpointPosition(Vector3& out) const {
  // Past the last ring the arrow has nothing left to point at.
  if (CheckpointList.empty() || !mg_NextCheckpoint) return false;
  out = mg_NextCheckpoint->transform()->position();
  return true;
}

void CheckPointHandler::Start() {
  CheckpointList.clear();
  if (mg_CheckpointObj)
    for (Transform* ch : mg_CheckpointObj->transform()->children())
      CheckpointList.emplace_back(ch->gameObject());
  if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) {
    hud->TargetCP = static_cast<int>(CheckpointList.size());
    hud->UpdateCPText(0);
  }
  Assign_NextCheckpoint();
}

void CheckPointHandler::OnDestroy() {
  // Another handler may have claimed _instance since, and that one must stay.
  if (_instance.get() == this) _instance = nullptr;
}

void CheckPointHandler::Assign_NextCheckpoint() {
  if (CheckpointList.empty()) {
    // mg_NextCheckpoint still refers to the ring just taken, which is why NextCheckpointPosition
    // tests the list first.
    if (RideSession* ride = RideSession::Current()) ride->TakeLastRing();
    return;
  }
  mg_NextCheckpoint = CheckpointList.front();
}

bool CheckPointHandler::RemoveCheckpoint(GameObject* ring) {
  if (CheckpointList.empty() || !ring || mg_NextCheckpoint.get() != ring) return false;
  auto it = std::find_if(CheckpointList.begin(), CheckpointList.end(),
                         [ring](const Ref<GameObject>& r) { return r.get() == ring; });
  // Until Assign_NextCheckpoint runs, a removed ring still matches mg_NextCheckpoint; a second
  // call for it ends here.
  if (it == CheckpointList.end()) return false;
  CheckpointList.erase(it);
  return true;
}

}  // namespace rr
