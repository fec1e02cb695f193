/*
 * Measures a ride by counting physics steps and stores one pose for each counted step, so time and
 * recording cover the same moments. FixedUpdate gathers until Finish ends the ride, works out the
 * stars and fills the win. ShowResult draws from the values Finish kept, so Finish has to run
 * first.
 */
#include "src/game/time_trial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/bike/bike_control.h"
#include "src/game/best_times.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"
#include "src/game/timer_handler.h"

namespace rr {

namespace {
const engine::Color kStarLit = engine::Color::Hex(0xFFC83D);
const engine::Color kStarUnlit = engine::Color(1, 1, 1, 0.18f);
const engine::Color kAhead = engine::Color::Hex(0x5BE38E);
const engine::Color kBehind = engine::Color::Hex(0xFF8A7A);
}  // namespace

bool TimeTrial::Riding() {
  return GameManager::_instance && GameManager::_instance->m_GameState == e_GameState::GamePlay &&
         TimerHandler::_instance && TimerHandler::_instance->TimerCanRun;
}

void TimeTrial::Awake() {
  _instance = this;
}

void TimeTrial::OnDestroy() {
  // A component that is no longer the current one leaves the pointer alone, so its late
  // destruction cannot clear a newer one.
  if (_instance.get() == this) _instance = nullptr;
}

void TimeTrial::FixedUpdate() {
  if (finished || !Riding() || !BikeControl::_instance) return;
  engine::Transform* t = BikeControl::_instance->transform();
  recording.poses.push_back({t->position(), t->rotation()});
  ++steps;
  // Multiplied from the count instead of summed, so rounding errors do not pile up; at 0.02 s a
  // step, 150 steps give 3 s.
  rideTime = static_cast<float>(steps) * engine::Time::fixedDeltaTime;
}

void TimeTrial::Finish(LevelWin& win) {
  finished = true;
  float levelTime = 0.0f;
  if (LevelManager* lm = LevelManager::_instance.get()) {
    // A negative selection becomes index 0. An index past the table leaves levelTime at 0, which
    // also brings the time left down to 0 below.
    size_t i = static_cast<size_t>(std::max(lm->mi_SelectedLevel, 0));
    if (i < lm->mi_LevelTimes.size()) levelTime = static_cast<float>(lm->mi_LevelTimes[i]);
  }
  float left = TimerHandler::_instance ? std::max(TimerHandler::_instance->TimeInSec, 0.0f) : 0.0f;
  // A revive puts seconds on the clock the level never gave: the ride's own time counts
  // against the level's too.
  left = std::min(left, std::max(levelTime - rideTime, 0.0f));
  // For a 60 s level ridden in 50 s with 25 s on the clock after a revive, left is 10 here, not
  // 25.
  stars = BestTimes::StarsFor(left, levelTime);
  // Kept now because ShowResult runs once the win is stored, when the level's best may already be
  // this ride.
  previousBest = BestTimes::Best(win.level);
  recording.level = win.level;
  recording.bike = win.bike;
  win.rideTime = rideTime;
  win.stars = stars;
  // The win holds a pointer into this component, so it must not be followed after the component is
  // gone.
  win.ride = &recording;
}

void TimeTrial::ShowResult(const LevelWin& win, bool isNewBest) {
  newBest = isNewBest;
  if (Text_RideTime) Text_RideTime->text = BestTimes::Format(rideTime);
  if (Text_BestTime) Text_BestTime->text = BestTimes::Format(BestTimes::Best(win.level));
  if (mg_NewBest) mg_NewBest->SetActive(newBest);
  for (size_t i = 0; i < mg_Stars.size(); ++i)
    if (mg_Stars[i]) mg_Stars[i]->color = static_cast<int>(i) < stars ? kStarLit : kStarUnlit;
  if (Text_Gap) {
    Text_Gap->text = previousBest > 0.0f ? FormatGap(rideTime - previousBest) : "";
    Text_Gap->color = rideTime <= previousBest ? kAhead : kBehind;
  }
}

std::string TimeTrial::FormatGap(float seconds) {
  // Tenths, rounded once, so a gap that rounds to nothing reads as an even 0.0.
  int tenths = static_cast<int>(std::lround(std::fabs(seconds) * 10.0f));
  // A gap of -0.04 s rounds to 0 tenths and gets no sign; -1.24 s gives 12 tenths and reads as 1.2
  // with a minus.
  std::string sign = tenths == 0 ? "" : seconds < 0 ? "\u2212" : "+";
  return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace rr
