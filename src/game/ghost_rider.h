#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/game/ghost_recording.h"

namespace rr {

// Replays the best ride of this level on this bike as a see-through bike, step for step
// with the ride's own physics steps. It has no collider: it never hits or triggers.
class GhostRider : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mg_Ghost;
  GhostRecording recording;
  int step = 0;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace rr
