#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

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
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;       // for ConstantPixelSize
  float referencePixelsPerUnit = 100.0f;  // sprite pixels per canvas unit at ppu 100

  float scaleFactor() const;
  // Canvas size in canvas units.
  Vector2 size() const;
  // Puts the Transform at the screen centre with the scale factor (when changed).
  void updateTransform();

  static const std::vector<Canvas*>& all();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
};

}  // namespace engine
