#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize picks its factor: a blend of the width and height ratios, or
// the smaller of the two, so the whole reference rectangle always fits on the screen
// and a wider or taller screen only adds room along its long side.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// Root of a UI drawn over the 3D view (screen-space overlay). Its rectangle covers
// the screen in canvas units: with ScaleWithScreenSize the layout is authored at
// referenceResolution and scaled by a factor that blends the width and height ratios
// (matchWidthOrHeight 0 follows the width, 1 the height, in between a geometric
// mix). The canvas object's Transform is kept at the screen centre with that scale,
// so world positions of UI elements are screen pixels (origin bottom-left).
//
// Canvases draw in increasing sortingOrder, later-enabled ones on top of equals.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280.0f, 720.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;       // for ConstantPixelSize
  float referencePixelsPerUnit = 100.0f;  // sprite pixels per canvas unit at ppu 100

  float scaleFactor() const;
  // Canvas size in canvas units.
  Vector2 size() const;
  // Taller than wide: the layouts that care arrange themselves for it.
  bool portrait() const {
    Vector2 s = size();
    return s.y > s.x;
  }
  // Puts the Transform at the screen centre with the scale factor (when changed).
  void updateTransform();

  static const std::vector<Canvas*>& all();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
};

}  // namespace engine
