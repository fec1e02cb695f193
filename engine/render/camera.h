#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/ray.h"
#include "engine/render/rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Draws the scene from its object's pose, looking along the object's forward (+z).
// Screen points are pixels from the bottom-left corner (see Screen); their z is the
// distance in front of the camera.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Skybox clears to the sky gradient of RenderSettings; SolidColor to this colour.
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0.0f;     // cameras draw in increasing depth
  Rect rect{0, 0, 1, 1};  // viewport, fractions of the screen
  int cullingMask = -1;   // layers drawn (bit per layer)
  // Drawn after the UI canvases (and before later overlays such as full-screen adverts):
  // a 3D picture inside a pop-up, which the screen's own UI would otherwise cover.
  bool drawOverUi = false;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  float aspect() const;
  Rect pixelRect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace engine
