#pragma once
#include <memory>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace rr {

// The menus' pictures, drawn once in code: flat shapes with soft edges that read at
// any size (lock, arrows, star, home, gear, clouds). Coin and speaker come from UiIcons,
// so the menus and the riding HUD show the same ones.
class MenuArt {
 public:
  static const std::shared_ptr<engine::Sprite>& Lock();
  // Points right; flip the element's x scale for left.
  static const std::shared_ptr<engine::Sprite>& Arrow();
  static const std::shared_ptr<engine::Sprite>& Star();
  static const std::shared_ptr<engine::Sprite>& Home();
  static const std::shared_ptr<engine::Sprite>& Gear();
  // Repeating band of soft clouds on transparent ground, for a scrolling material.
  static const std::shared_ptr<engine::Texture>& Clouds();
  // The band of Clouds() that holds any cloud, with the rows its edges filter from, as
  // texture coordinates of its lowest (x) and past its highest row (y); clear outside.
  static engine::Vector2 CloudRows();
};

}  // namespace rr
