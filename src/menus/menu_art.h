#pragma once
#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace rr {

// The menus' pictures, drawn once in code: flat shapes with soft edges that read at
// any size (coin, lock, speaker, arrows, star, clouds).
class MenuArt {
 public:
  static const std::shared_ptr<engine::Sprite>& Coin();
  static const std::shared_ptr<engine::Sprite>& Lock();
  static const std::shared_ptr<engine::Sprite>& SpeakerOn();
  static const std::shared_ptr<engine::Sprite>& SpeakerOff();
  // Points right; flip the element's x scale for left.
  static const std::shared_ptr<engine::Sprite>& Arrow();
  static const std::shared_ptr<engine::Sprite>& Star();
  static const std::shared_ptr<engine::Sprite>& Home();
  static const std::shared_ptr<engine::Sprite>& Gear();
  // Repeating band of soft clouds on transparent ground, for a scrolling material.
  static const std::shared_ptr<engine::Texture>& Clouds();
};

}  // namespace rr
