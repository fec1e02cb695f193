#pragma once
// The static objects around a short ray cast again and again from nearly the same place
// (a wheel's ground ray), gathered once for a box around it and kept between steps: a
// cast then tests those and the world's moving objects instead of walking the whole
// broadphase. Statics are the objects the broadphase knows and the world does not list.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class ExactRay;

class NearbyStatics {
 public:
  // Gathered statics reach this far beyond the ray's bounds: a wheel moving less than
  // this since the last gathering needs none.
  static constexpr float kMargin = 3.0f;

  // Casts `ray` as a cast through the whole world would; `staticsVersion` changes
  // whenever a static is added, removed or moved.
  void cast(ExactRay& ray, btCollisionWorld& world, uint64_t staticsVersion);

 private:
  void gather(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi);

  std::vector<btCollisionObject*> statics_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  uint64_t version_ = 0;
};

}  // namespace engine::physics_detail
