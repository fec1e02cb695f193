#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct BodyState;
struct ColliderState;
class ContactTracker;
const BodyState* bodyOf(const btCollisionObject* object);
}  // namespace physics_detail

// Base of every collider. Under a Rigidbody (on its object or a child) a collider is
// part of that body; without one it is static. Tag and layer are its object's.
// A disabled collider neither collides nor triggers. Messages go to the components of
// the collider's object and of its body's object.
class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& o);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's own frame with the object's scale baked in; null (after
  // logging why) when the settings cannot make one.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const = 0;
  // Where the shape's origin sits, in the object's local (unscaled) units.
  virtual Vector3 shapeOffset() const = 0;
  // Triangle meshes and terrains cannot be part of a moving body.
  virtual bool isConcave() const { return false; }
  // Terrains stay axis-aligned whatever their object's rotation.
  virtual bool followsRotation() const { return true; }
  // Subclasses call this after a setting that changes the shape.
  void shapeChanged();
  // Logs a refused setting with the collider's object named.
  void refuse(const char* what, const char* rule) const;

 private:
  friend class PhysicsWorld;
  friend class physics_detail::ContactTracker;
  friend const physics_detail::BodyState* physics_detail::bodyOf(const btCollisionObject*);
  bool isTrigger_ = false;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace engine
