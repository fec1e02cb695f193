#pragma once
#include <string>
#include <vector>

#include "engine/render/rect.h"

namespace engine {

// Checks the UI as it is drawn now against the rules every screen keeps: each button
// and each line of text on the screen lies wholly on it (what lies wholly off it has
// been put away, as a page slid out), no two of them cover each other (text on
// its own button or panel is meant to), and every text fits its box. What a full-screen
// pop-up's backdrop covers is out of play and left out; a branch marked FloatsAbove may
// pass over texts but not over buttons.
class LayoutAudit {
 public:
  // Something drawn outside the UI (an advert's banner) that the UI must keep clear of.
  struct Extra {
    std::string name;
    Rect screenRect;  // pixels from the bottom-left corner
  };
  // One line per problem, naming the elements by their path; empty when all is well.
  static std::vector<std::string> Check(const std::vector<Extra>& extras = {});
};

}  // namespace engine
