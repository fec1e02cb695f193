#pragma once
#include <memory>

namespace engine {
class Sprite;
}

namespace rr {

// The HUD's little pictures, painted in code once (no image files to ship): white
// shapes on transparent ground, so an Image's colour tints them, except the coin,
// which carries its own gold.
struct UiIcons {
  static const std::shared_ptr<engine::Sprite>& Coin();
  static const std::shared_ptr<engine::Sprite>& SoundOn();
  static const std::shared_ptr<engine::Sprite>& SoundOff();
  static const std::shared_ptr<engine::Sprite>& ControlButtons();
  static const std::shared_ptr<engine::Sprite>& ControlTilt();
  static const std::shared_ptr<engine::Sprite>& Pause();
  static const std::shared_ptr<engine::Sprite>& Ring();
  static const std::shared_ptr<engine::Sprite>& Clock();
  // A screen with a play mark, on every button that plays a video.
  static const std::shared_ptr<engine::Sprite>& Video();
  // An arrowhead pointing up, for markers that turn towards what they show.
  static const std::shared_ptr<engine::Sprite>& Pointer();
  // A thick circle outline for the revive countdown's radial fill.
  static const std::shared_ptr<engine::Sprite>& CountdownRing();
};

}  // namespace rr
