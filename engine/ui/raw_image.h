#pragma once
#include <memory>

#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A whole texture (a downloaded picture, say) over the element's rectangle; uvRect
// picks the part shown. Without a texture it draws its colour.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void OnPopulateMesh(VertexHelper& vh) override;
  const std::shared_ptr<Texture>& mainTexture() const override;
};

}  // namespace engine
