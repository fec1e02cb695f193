#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Scaled by the largest of the object's scale axes.
class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
