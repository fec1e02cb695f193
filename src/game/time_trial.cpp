#include "src/game/time_trial.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_control.h"
#include "src/game/best_times.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"
#include "src/game/timer_handler.h"

namespace rr {

bool TimeTrial::Riding() {
  return GameManager::_instance && GameManager::_instance->m_GameState == e_GameState::GamePlay &&
         TimerHandler::_instance && TimerHandler::_instance->TimerCanRun;
}

void TimeTrial::Awake() {
  _instance = this;
}

void TimeTrial::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void TimeTrial::FixedUpdate() {
  if (finished || !Riding() || !BikeControl::_instance) return;
  engine::Transform* t = BikeControl::_instance->transform();
  recording.poses.push_back({t->position(), t->rotation()});
  ++steps;
  rideTime = static_cast<float>(steps) * engine::Time::fixedDeltaTime;
}

void TimeTrial::Finish(LevelWin& win) {
  finished = true;
  float levelTime = 0.0f;
  if (LevelManager* lm = LevelManager::_instance.get()) {
    size_t i = static_cast<size_t>(std::max(lm->mi_SelectedLevel, 0));
    if (i < lm->mi_LevelTimes.size()) levelTime = static_cast<float>(lm->mi_LevelTimes[i]);
  }
  float left = TimerHandler::_instance ? std::max(TimerHandler::_instance->TimeInSec, 0.0f) : 0.0f;
  stars = BestTimes::StarsFor(left, levelTime);
  recording.level = win.level;
  recording.bike = win.bike;
  win.rideTime = rideTime;
  win.stars = stars;
  win.ride = &recording;
}

void TimeTrial::ShowResult(const LevelWin& win, bool isNewBest) {
  newBest = isNewBest;
  if (Text_RideTime) Text_RideTime->text = BestTimes::Format(rideTime);
  if (Text_BestTime) Text_BestTime->text = BestTimes::Format(BestTimes::Best(win.level));
  if (mg_NewBest) mg_NewBest->SetActive(newBest);
}

}  // namespace rr
