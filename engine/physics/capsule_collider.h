/*
 * Holds a capsule's centre, radius, height and axis unscaled; makeShape applies the scale later.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis; height counts the end caps.
class CapsuleCollider : public Collider {
 public:
  // The values double as component indices: makeShape reads scale[direction_], so setDirection
  // must keep the axis within 0 to 2.
  enum Direction { X = 0, Y = 1, Z = 2 };

  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = Y;
};

}  // namespace engine
