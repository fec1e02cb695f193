#pragma once
#include <memory>
#include <string>

#include "engine/math/matrix4x4.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

// A region of a texture drawn by UI images. border (left, bottom, right, top, in
// texture pixels) marks the part that a sliced image keeps unstretched.
class Sprite {
 public:
  // Null when the texture is absent, so a failed download yields no sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        Vector4 border = {});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

  // Built-in art: a rounded panel (sliced, 16 px corners), the soft blurred shadow
  // to put under it (sliced, for an image slightly larger than the panel and offset
  // down), and a filled disc.
  static const std::shared_ptr<Sprite>& RoundedRect();
  static const std::shared_ptr<Sprite>& SoftShadow();
  static const std::shared_ptr<Sprite>& Circle();

  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;  // in texture pixels, bottom-left origin
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vector4 border;

  // rect in 0..1 texture coordinates.
  Rect uvRect() const;
};

}  // namespace engine
