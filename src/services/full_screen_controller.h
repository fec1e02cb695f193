#pragma once

#include "engine/core/component.h"

namespace rr {

// Switches to full screen one second into the very first launch and remembers it, so
// later launches keep whatever mode the player chose.
class FullScreenController : public engine::Component {
 public:
  static constexpr const char* kEnableFullScreen = "EnableFullScreen";

  void Awake() override;
  void ShowFullScreen();
};

}  // namespace rr
