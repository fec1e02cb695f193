#include "src/game/ghost_rider.h"

#include "engine/core/transform.h"
#include "src/game/time_trial.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

void GhostRider::Start() {
  bool on = MyGamePrefs::_iGhostRide == 1;
  int level = MyGamePrefs::SelectedLevel(), bike = MyGamePrefs::SelectedBike();
  if (on) recording.Load(GhostRecording::FileFor(level, bike));
  if (recording.level != level || recording.bike != bike) recording.poses.clear();
  if (mg_Ghost) mg_Ghost->SetActive(false);
}

void GhostRider::FixedUpdate() {
  if (!mg_Ghost || recording.poses.empty() || !TimeTrial::Riding()) return;
  if (step >= static_cast<int>(recording.poses.size())) {
    mg_Ghost->SetActive(false);
    return;
  }
  const GhostRecording::Pose& p = recording.poses[static_cast<size_t>(step++)];
  mg_Ghost->transform()->SetPositionAndRotation(p.position, p.rotation);
  if (!mg_Ghost->activeSelf()) mg_Ghost->SetActive(true);
}

}  // namespace rr
