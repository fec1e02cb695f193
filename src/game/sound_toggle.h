#pragma once
#include <memory>

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace rr {

// The sound setting as the menu and the riding HUD both show it: one icon, the master
// volume, and a pair of on/off buttons of which one shows at a time.
class SoundToggle {
 public:
  // The icon shows the stored setting and the master volume follows it.
  static void Show(engine::Image* icon, const std::shared_ptr<engine::Sprite>& on,
                   const std::shared_ptr<engine::Sprite>& off);
  // Flips the stored setting, then Show.
  static void Toggle(engine::Image* icon, const std::shared_ptr<engine::Sprite>& on,
                     const std::shared_ptr<engine::Sprite>& off);
  // Hides one button of the pair and shows the other; the setting stays.
  static void Swap(engine::Button* hide, engine::Button* show);
};

}  // namespace rr
