#pragma once
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// Layout rectangle of a UI element, placed inside its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent rectangle; the element's size is
// the anchor span plus sizeDelta; pivot is the fraction of the element that sits at
// the anchor reference point plus anchoredPosition. Units are canvas units (the
// canvas reference resolution); the canvas maps them to screen pixels.
//
// The element's Transform carries the result: localPosition x and y follow
// anchoredPosition (both ways: moving the Transform moves the anchored position, and
// a parent resize keeps the anchored position), localScale and localRotation scale
// and turn the element about its pivot. Zero scale hides an element and makes it
// ignore the pointer.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Fills the parent, inset by the given margin on every side.
  void StretchToParent(float inset = 0.0f);

  // The rectangle in local units around the pivot.
  Rect rect() const;
  // Corners in world space (screen pixels under an overlay canvas): bottom-left,
  // top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Bounds of the element on screen, in pixels from the bottom-left corner.
  Rect screenRect() const;
  Vector2 screenCenter() const { return screenRect().center(); }
  Canvas* canvas() const;

  // Re-derives the Transform's local position from the layout (or the layout from a
  // Transform that was moved) against the given parent rectangle.
  void syncWithParent(const Rect& parentRect) const;
  // Size of the parent's rectangle (the canvas size at the root).
  Rect parentRect() const;
  // Brings this element and its ancestors up to date (screen size, anchors).
  void syncChain() const;

 private:
  mutable Vector2 anchored_;
  mutable Vector2 lastLocal_;
  mutable bool synced_ = false;
};

}  // namespace engine
