#pragma once
#include "engine/core/component.h"

namespace engine {

class Button;

// A scrolling list the keyboard's focus can travel along: its buttons outside the window
// still count as places to go, and the list brings the one focused into view.
class FocusScroller : public Component {
 public:
  // The button is one of the list's.
  virtual bool Holds(const Button* b) const = 0;
  // Scrolls until the button is in view (at once or over the next frames).
  virtual void Reveal(const Button* b) = 0;
};

}  // namespace engine
