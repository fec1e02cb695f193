/*
 * Derives the texture offset from total time each frame, wrapped to one repeat of the texture.
 */
#include "src/ui/button_effects/rotate_texture.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace rr {

void RotateTexture::Update() {
  if (!_mat) return;
  offset = engine::Mathf::Repeat(engine::Time::time * scrollSpeed, 1.0f);
  if (xAxis) _mat->mainTextureOffset = engine::Vector2(offset, 0.0f);
  // With both axes set, this assignment replaces the x scroll.
  if (yAxis) _mat->mainTextureOffset = engine::Vector2(0.0f, offset);
}

}  // namespace rr
