#pragma once
// Bookkeeping the physics components share with the world module. Only the physics
// sources include this; game code sees the component headers alone.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/nearby_statics.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;

namespace physics_detail {

inline btVector3 toBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What a Bullet collision object stands for (its user index; the user pointer is the owner).
enum OwnerKind : int { kNoOwner = -1, kBodyOwner = 1, kColliderOwner = 2 };

// Broadphase groups. A pair needs at least one moving party; static things never pair.
enum Group : int {
  kDynamic = 1 << 0,
  kKinematic = 1 << 1,
  kStatic = 1 << 2,
  kStaticTrigger = 1 << 3,
  kBodyTrigger = 1 << 4,
  kAllGroups = kDynamic | kKinematic | kStatic | kStaticTrigger | kBodyTrigger,
};

// Changes whenever the transform or one of its ancestors (up to, not including, stop)
// changes its own pose or is re-parented. Change counts only grow, so a plain sum will
// do; the transforms' addresses catch a move to another parent.
inline uint64_t chainStamp(const Transform* t, const Transform* stop) {
  uint64_t s = 0;
  for (; t && t != stop; t = t->parent()) s += t->changeCount() + reinterpret_cast<uintptr_t>(t);
  return s;
}

// Angular velocity without its parts about the body's own frozen axes (bits 4, 5, 6 of
// the constraint flags freeze x, y, z).
inline btVector3 withoutFrozenSpin(btVector3 w, const btMatrix3x3& basis, int constraints) {
  for (int i = 0; i < 3; ++i) {
    if (!(constraints & (16 << i))) continue;
    btVector3 axis = basis.getColumn(i);
    w -= axis * axis.dot(w);
  }
  return w;
}

// A static collider's transform and the pose stamp it was placed with. The transform
// tells the world when it moves (Transform::moveHook); nothing polls it.
struct StaticWatch {
  const Transform* transform;
  uint64_t stamp;
  Collider* collider;
};

struct BodyState;

struct ColliderState {
  Collider* owner = nullptr;
  Transform* transform = nullptr;                  // the owner's, which never changes
  BodyState* body = nullptr;                       // attached body, null for static colliders
  std::unique_ptr<btCollisionShape> shape;         // the collider's own shape
  std::unique_ptr<btCollisionObject> object;       // statics and triggers; solids of a body use
                                                   // the body's compound instead
  btTransform local = btTransform::getIdentity();  // body object frame, or world for statics
  Vector3 builtScale{1, 1, 1};
  uint64_t stamp = 0;
  int listIndex = -1;    // in the world's collider list
  int staticIndex = -1;  // in the world's static list
  bool registered = false;
  bool inWorld = false;
  bool resolve = false;  // attach again at the next flush
  bool warned = false;   // refused once already (kept quiet afterwards)
};

// One constraint direction at a wheel's contact. The contact's speed along it is
// lin·v + ang·w − ground; an impulse j along it changes v by linResp·j and w by angResp·j.
struct WheelRow {
  btVector3 lin, ang;
  btVector3 linResp, angResp;
  float k = 0;  // inverse effective mass
  float ground = 0;
};

// Per-wheel scratch of one step, kept between steps so a step allocates nothing.
struct WheelWork {
  WheelCollider* wheel = nullptr;
  btVector3 from, heading;                      // mount point and steered heading, world
  btVector3 local;                              // mount point from the centre of mass, body axes
  btVector3 point, normal, forward, side, rel;  // rel: contact point from the centre of mass
  btVector3 groundVelocity;
  btRigidBody* groundBody = nullptr;
  Collider* groundCollider = nullptr;
  WheelRow normalRow, forwardRow, sideRow;
  float kForward = 0;                               // forward row with the wheel's spin
  float invForward = 0, invSide = 0, dampSoft = 0;  // 1 / k of the rows, damper softening
  float radius = 0, invSpin = 0;
  float jNormal = 0, jForward = 0, jSide = 0;  // impulses of this step
  float jSpring = 0, jDamp = 0, jBump = 0;
  float overlap = 0;
  bool bottomed = false;
  float limitForward = 0, limitSide = 0;
  float omega = 0;  // wheel spin while solving
  float sprungMass = 0;
  bool active = false;
  bool grounded = false;
  NearbyStatics ground;  // what the ground ray may hit, kept between steps

  // What each step starts from (vectors are overwritten before use).
  void reset(WheelCollider* w) {
    wheel = w;
    groundBody = nullptr;
    groundCollider = nullptr;
    jNormal = jForward = jSide = jSpring = jDamp = jBump = 0;
    limitForward = limitSide = overlap = sprungMass = 0;
    active = grounded = bottomed = false;
  }
};

struct BodyState {
  Rigidbody* owner = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<Collider*> solids;    // same order as the compound's children
  std::vector<Collider*> triggers;  // trigger colliders that follow the body
  std::vector<WheelCollider*> wheels;
  std::vector<WheelWork> work;
  btTransform written = btTransform::getIdentity();   // object pose physics last wrote
  btVector3 inertia{1, 1, 1};                         // unfrozen local inertia
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};  // velocities before this step
  Vector3 appliedCom{0, 0, 0};
  Vector3 builtScale{1, 1, 1};
  uint64_t stamp = 0;
  int listIndex = -1;
  bool registered = false;
  bool inWorld = false;
  bool massDirty = true;
  // MovePosition / MoveRotation since the last step: the last of each is applied at the
  // start of the next step.
  bool movePosition = false, moveRotation = false;
  btVector3 targetPosition{0, 0, 0};
  btQuaternion targetRotation = btQuaternion::getIdentity();

  // Body object frame (the object's pose) from the centre-of-mass frame Bullet keeps.
  btTransform objectFrame() const {
    const btTransform& t = rb->getWorldTransform();
    return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * toBt(appliedCom));
  }
  btTransform comFrame(const btTransform& object) const {
    return btTransform(object.getBasis(),
                       object.getOrigin() + object.getBasis() * toBt(appliedCom));
  }
};

// Runs every enabled wheel of one dynamic body for one step (wheel_collider.cpp).
// staticsVersion changes whenever a static collider is added, removed or moved.
void stepWheels(BodyState& body, btCollisionWorld& world, uint64_t staticsVersion, float dt);

// Which collider a contact or ray hit on this collision object belongs to.
Collider* colliderOf(const btCollisionObject* object, int childIndex);
// The body a collision object moves with (null for static colliders).
const BodyState* bodyOf(const btCollisionObject* object);

}  // namespace physics_detail
}  // namespace engine
