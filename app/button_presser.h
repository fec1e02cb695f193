#pragma once
#include <string>

#include "engine/math/vector2.h"

namespace rr {

// Presses UI buttons by name the way a player would: a real pointer press and release
// on the centre of the button, through the input module and the UI event system.
class ButtonPresser {
 public:
  // Waits up to `patience` seconds (real time) for the named button to be active,
  // interactable, visible, on top at its centre and no longer moving, then presses it
  // (holding for `holdSeconds`). False with the reason when it never became pressable.
  static bool Press(const std::string& name, float patience, std::string& why,
                    float holdSeconds = 0.0f);
  // Whether the button could be pressed now; `at` is its centre in screen pixels.
  static bool Pressable(const std::string& name, engine::Vector2& at, std::string& why);
};

}  // namespace rr
