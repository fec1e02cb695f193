#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/game/ghost_recording.h"
#include "src/game/level_win.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace rr {

// The ride against the clock: counts the physics steps of riding and records the bike's
// pose at each of them; at level complete it hands the ride's time, stars and poses to
// the win, and shows the ride's and the best time on the level-complete page.
class TimeTrial : public engine::Component {
 public:
  static inline engine::Ref<TimeTrial> _instance;

  engine::Ref<engine::Text> Text_RideTime;
  engine::Ref<engine::Text> Text_BestTime;
  engine::Ref<engine::GameObject> mg_NewBest;
  // The stars the ride earned, lit in gold, and the gap to the best time before it.
  std::vector<engine::Ref<engine::Image>> mg_Stars;
  engine::Ref<engine::Text> Text_Gap;

  float rideTime = 0.0f;
  float previousBest = 0.0f;  // 0: the level had never been completed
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
  void OnDestroy() override;

  // The ride is over: counting stops, and the win gets the ride's time, stars and poses.
  void Finish(LevelWin& win);
  // Once the win is stored: the ride's and the level's best time on the page.
  void ShowResult(const LevelWin& win, bool isNewBest);
  // "−1.2 s" ahead of the best, "+0.9 s" behind it, to the tenth.
  static std::string FormatGap(float seconds);
};

}  // namespace rr
