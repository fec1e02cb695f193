#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/game/ghost_recording.h"

namespace engine {
class Text;
}

namespace rr {

// The ride against the clock: counts the physics steps of riding, records the bike's
// pose at each of them, and at level complete keeps the best time, the stars and the
// best ride's ghost, and shows the time on the level-complete page.
class TimeTrial : public engine::Component {
 public:
  static inline engine::Ref<TimeTrial> _instance;

  engine::Ref<engine::Text> Text_RideTime;
  engine::Ref<engine::Text> Text_BestTime;
  engine::Ref<engine::GameObject> mg_NewBest;

  float rideTime = 0.0f;
  int steps = 0;
  bool finished = false;
  bool newBest = false;
  int stars = 0;
  GhostRecording recording;

  // Riding counts while the session is in play and the level clock runs: not in
  // pause, the revive offer, or after the last ring.
  static bool Riding();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void finish();
};

}  // namespace rr
