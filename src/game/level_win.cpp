/*
 * Replaces the kept ghost only when the new ride has fewer poses, then makes the preference writes
 * inside one batch.
 */
#include "src/game/level_win.h"

#include "engine/prefs/player_prefs.h"
#include "src/game/best_times.h"
#include "src/game/callbacks_controller.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

bool LevelWin::beatsKeptGhost() const {
  GhostRecording kept;
  if (!kept.Load(GhostRecording::FileFor(level, bike))) return true;
  if (kept.level != level || kept.bike != bike) return true;
  // A tie keeps the old ghost: 300 poses do not beat 300.
  return ride->poses.size() < kept.poses.size();
}

bool LevelWin::Record() const {
  if (ride && !ride->poses.empty() && beatsKeptGhost())
    ride->Save(GhostRecording::FileFor(level, bike));

  // Stays open until the function returns, so it spans the writes below.
  engine::PlayerPrefs::Batch batch;
  MyGamePrefs::UnlockNextLevel(level);
  CallbacksController::AddToBalance(reward);
  bool newBest = BestTimes::Record(level, rideTime);
  BestTimes::RecordStars(level, stars);
  return newBest;
}

}  // namespace rr
