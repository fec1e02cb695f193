#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rr {

// Shows the on-screen pedals where a player needs them: always on a phone; on the
// desktop when the settings ask for them, or from the first touch of the screen on.
class TouchPedals : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mg_Pedals;

  void Start() override;
  void Update() override;

  // Whether the pedals show now, given the platform, the setting and any touch so far.
  bool Wanted() const;

 private:
  void apply();
  // A touch screen once used stays a touch screen for the rest of the ride.
  bool touched_ = false;
};

}  // namespace rr
