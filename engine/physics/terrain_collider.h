#pragma once
#include <memory>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/physics/collider.h"

namespace engine {

// A heightfield: resolutionX × resolutionZ samples spread evenly over size (x, z),
// starting at the object's position and growing along +x and +z. heights[z *
// resolutionX + x] are metres above the object's position. Position and scale apply,
// rotation does not.
class TerrainCollider : public Collider {
 public:
  // Refused (logged, previous data kept) unless both resolutions are at least 2, the
  // size is positive and every height is finite.
  bool SetHeights(int resolutionX, int resolutionZ, Vector2 size, std::vector<float> heights);
  int resolutionX() const { return resX_; }
  int resolutionZ() const { return resZ_; }
  Vector2 size() const { return size_; }
  // World height of the surface at a world x, z (clamped to the terrain's edges),
  // following the same triangles that collide.
  float SampleHeight(float worldX, float worldZ) const;
  float SampleHeight(Vector3 worldPosition) const {
    return SampleHeight(worldPosition.x, worldPosition.z);
  }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override;
  bool isConcave() const override { return true; }
  bool followsRotation() const override { return false; }

 private:
  std::shared_ptr<const std::vector<float>> heights_;  // shared with the shapes built from it
  int resX_ = 0;
  int resZ_ = 0;
  Vector2 size_;
  float minHeight_ = 0.0f;
  float maxHeight_ = 0.0f;
};

}  // namespace engine
