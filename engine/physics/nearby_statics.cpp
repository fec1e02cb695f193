/*
 * Keeps a list of static objects around a repeated ray and casts through it and the world's own
 * objects. The list is gathered again when the statics' version changes or the ray leaves the
 * stored box.
 */
#include "engine/physics/nearby_statics.h"

#include "engine/physics/exact_ray.h"

namespace engine::physics_detail {

void NearbyStatics::gather(btBroadphaseInterface& broadphase, const btVector3& lo,
                           const btVector3& hi) {
  struct Gather : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Listed objects are cast from the world's array, so taking them here would test them twice.
      if (o->getWorldArrayIndex() < 0) out->push_back(o);
      return true;
    }
  } g;
  statics_.clear();
  g.out = &statics_;
  const btVector3 margin(kMargin, kMargin, kMargin);
  lo_ = lo - margin;
  hi_ = hi + margin;
  broadphase.aabbTest(lo_, hi_, g);
}

void NearbyStatics::cast(ExactRay& ray, btCollisionWorld& world, uint64_t staticsVersion) {
  btVector3 lo = ray.from(), hi = ray.from();
  lo.setMin(ray.to());
  hi.setMax(ray.to());
  // The ray's bare bounds are compared with the widened box. Before the first gathering that box
  // is a single point at the origin, so a ray of any length fails this.
  bool inside = lo.x() >= lo_.x() && lo.y() >= lo_.y() && lo.z() >= lo_.z() && hi.x() <= hi_.x() &&
                hi.y() <= hi_.y() && hi.z() <= hi_.z();
  if (staticsVersion != version_ || !inside) {
    gather(*world.getBroadphase(), lo, hi);
    version_ = staticsVersion;
  }
  // Moving things first, as the broadphase keeps them in the tree it walks first.
  btCollisionObjectArray& moving = world.getCollisionObjectArray();
  // An empty array has no element 0 to point at.
  ray.castThrough(moving.size() ? &moving[0] : nullptr, moving.size());
  ray.castThrough(statics_.data(), static_cast<int>(statics_.size()));
}

}  // namespace engine::physics_detail
