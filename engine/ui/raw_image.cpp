/*
 * Emits a single quad over the layout rectangle and supplies its texture, using white when none is
 * set.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform()->rect();
  vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), color, uvRect.xMin(), uvRect.yMin(),
             uvRect.xMax(), uvRect.yMax());
}

const std::shared_ptr<Texture>& RawImage::mainTexture() const {
  return texture ? texture : Texture::White();
}

}  // namespace engine
