#pragma once
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite (or a plain colour without one) filling the element's rectangle.
//   Simple  - the sprite stretched over the rectangle;
//   Sliced  - the sprite's borders keep their size, the middle stretches (panels);
//   Filled  - only fillAmount (0..1) of the rectangle is drawn: from the left or
//             right (Horizontal), bottom or top (Vertical), or a sweep around the
//             centre (Radial360) starting at fillOrigin, clockwise unless told not.
//             A bordered sprite filled from a side keeps its borders on the part drawn.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Above 1 makes sliced borders smaller (rounder corners stay crisp on small panels).
  float pixelsPerUnitMultiplier = 1.0f;

  void OnPopulateMesh(VertexHelper& vh) override;
  const std::shared_ptr<Texture>& mainTexture() const override;

 private:
  void simple(VertexHelper& vh, const Rect& r, const Rect& uv);
  void sliced(VertexHelper& vh, const Rect& r, const Rect& uv);
  void filled(VertexHelper& vh, const Rect& r, const Rect& uv);
};

}  // namespace engine
