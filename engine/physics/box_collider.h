/*
 * Holds a box's centre and full side lengths in the object's unscaled units; scale enters only
 * when makeShape is asked for a shape.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  Vector3 size() const { return size_; }
  void setSize(Vector3 s);  // every side positive

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override { return center_; }

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
