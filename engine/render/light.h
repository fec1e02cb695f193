#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// The first enabled directional light is the sun (shining along its object's
// forward). Point and spot lights add light within their range; the brightest few
// near the camera are used each frame. Intensity 0 switches a light off.
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone angle, degrees

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

}  // namespace engine
