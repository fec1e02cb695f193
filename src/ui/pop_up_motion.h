#pragma once
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"

namespace rr {

// The moves every reward pop-up makes: its panel springs in from off the screen and
// its buttons, in place from the start, light up and take presses after their delays.
class PopUpMotion {
 public:
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kLightTime = 0.25f;
  static constexpr float kWaitingAlpha = 0.45f;
  static constexpr float kOffset = 1000.0f;

  // The panel rests at `rest` (local) and comes in from x = -1000.
  static void SlideFromLeft(engine::GameObject* panel, engine::Vector3 rest);
  // The panel rests at `rest` (local) and drops in from height 1000.
  static void DropIn(engine::GameObject* panel, engine::Vector3 rest);
  // Stops what the element was doing and shows it in place at once, dimmed and out of
  // reach; after `delay` it lights up and takes presses.
  static void OfferAfter(engine::GameObject* element, float delay);
  // The page's own decorations (shade, ribbons) play their entrance.
  static void Decorate(engine::GameObject* page);
  // Whether the button on that object answers presses.
  static void SetInteractable(engine::GameObject* button, bool on);
  static bool Interactable(engine::GameObject* button);
};

}  // namespace rr
