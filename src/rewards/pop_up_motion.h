#pragma once
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"

namespace rr {

// The moves every reward pop-up makes: its panel springs in from off the screen and
// its buttons grow in after their delays.
class PopUpMotion {
 public:
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kGrowTime = 0.5f;
  static constexpr float kOffset = 1000.0f;

  // The panel rests at `rest` (local) and comes in from x = -1000.
  static void SlideFromLeft(engine::GameObject* panel, engine::Vector3 rest);
  // The panel rests at `rest` (local) and drops in from height 1000.
  static void DropIn(engine::GameObject* panel, engine::Vector3 rest);
  // Stops what the element was doing, shrinks it to nothing at once and grows it back to
  // full size after `delay`: out of reach until then.
  static void GrowIn(engine::GameObject* element, float delay);
  // The page's own decorations (shade, ribbons) play their entrance.
  static void Decorate(engine::GameObject* page);
  // Whether the button on that object answers presses.
  static void SetInteractable(engine::GameObject* button, bool on);
  static bool Interactable(engine::GameObject* button);
};

}  // namespace rr
