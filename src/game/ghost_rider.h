#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/game/ghost_recording.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

// Replays the best ride of this level on this bike as a see-through bike, step for step
// with the ride's own physics steps. It has no collider: it never hits or triggers.
// Its look steps aside while it would sit in the player's bike, and a tag over it tells
// how far behind (+) or ahead (-) of it the player rides.
class GhostRider : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mg_Ghost;
  engine::Ref<engine::Transform> mt_Look;       // the drawn ghost, a child of mg_Ghost
  engine::Ref<engine::RectTransform> mt_Label;  // the tag, on a canvas of its own
  engine::Ref<engine::Text> Text_Gap;
  GhostRecording recording;
  int step = 0;
  // Seconds the player is behind the ghost at the spot the player has reached (negative:
  // ahead), and how far the look stands aside, metres to the ghost's right.
  float gap = 0.0f;
  float aside = 0.0f;

  // Closer than this (metres) the look steps aside, this far.
  static constexpr float kOverlap = 2.6f, kAside = 1.9f;

  // "+1.2 s", "−0.8 s" (a true minus sign), "+0.0 s".
  static std::string FormatGap(float seconds);

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  std::vector<float> travelled_;  // metres along the recording at each step
  int nearest_ = 0;  // the recorded segment closest to the player, followed step to step
  float side_ = 1.0f;
  void stepAside();
  void followPlayer();
  void showLabel(bool on);
};

}  // namespace rr
