#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of everything the UI draws: a colour (alpha included, freely animated), a
// flag that makes it take pointer hits, and the triangles it is made of in its
// rectangle. Disabling the component hides it; a button's colour tint comes on top
// of `color` without changing it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Its object's RectTransform, added on first use if the object has none yet.
  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Triangles in local units around the pivot, in `color`.
  virtual void OnPopulateMesh(VertexHelper& vh) = 0;
  virtual const std::shared_ptr<Texture>& mainTexture() const { return Texture::White(); }
  // Real pixels per canvas unit where this graphic is drawn (set before populating;
  // text uses it to pick sharp glyphs).
  void setPixelScale(float s) { pixelScale_ = s; }
  float pixelScale() const { return pixelScale_; }
  // The mesh with every enabled mesh modifier on the object applied.
  void BuildMesh(VertexHelper& vh);

  // Tint multiplied into the drawn colour, faded over real (unscaled) time.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true,
                      bool useAlpha = true);
  Color currentTint() const;

  void Awake() override;

 private:
  float pixelScale_ = 1.0f;
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float tintStart_ = 0.0f, tintDuration_ = 0.0f;
  bool tintUnscaled_ = true;
};

}  // namespace engine
