/*
 * Holds a body's settings and passes game code's requests to its Bullet body. Each setter checks
 * its input first and keeps the old value, with a warning, if that is refused. Outside the world,
 * velocities are stored in the component and moves go straight to the Transform, while forces are
 * dropped. Inside it, velocities and forces reach the Bullet body at once, but move targets and a
 * new centre of mass wait in the component or its BodyState for the next syncIn. Drag and the spin
 * limit are read afresh in every step.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

// Copies settings, not simulation: the new component gets a fresh BodyState and default
// velocities, and joins the world through its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      constraints_(o.constraints_),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_),
      state_(std::make_unique<BodyState>()) {}

// A body destroyed without a prior OnDisable must still leave the world, which would otherwise
// keep a dangling pointer.
Rigidbody::~Rigidbody() {
  if (state_->registered) PhysicsWorld::get().remove(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::get().add(this);
}
void Rigidbody::OnDisable() {
  PhysicsWorld::get().remove(this);
}

bool Rigidbody::inWorld() const {
  return state_->inWorld;
}

// Can run before the component has a game object, hence the "?" fallback.
void Rigidbody::refuse(const char* what, const std::string& got, const char* rule) const {
  Log::Warning("Rigidbody on '", gameObject() ? gameObject()->name : std::string("?"), "': ", what,
               " must be ", rule, " (got ", got, "); keeping the previous value");
}

namespace {
std::string text(float v) {
  std::ostringstream os;
  os << v;
  return os.str();
}
std::string text(Vector3 v) {
  std::ostringstream os;
  os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return os.str();
}
// NaN fails any comparison, but infinity passes v > 0, so the finite test is needed too.
bool positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}
bool nonNegative(float v) {
  return std::isfinite(v) && v >= 0.0f;
}
}  // namespace

void Rigidbody::setMass(float kg) {
  if (!positive(kg)) {
    refuse("mass", text(kg), "a positive number");
    return;
  }
  mass_ = kg;
  PhysicsWorld::get().bodySettingsChanged(this, false);
}

void Rigidbody::setDrag(float d) {
  if (!nonNegative(d)) {
    refuse("drag", text(d), "zero or more");
    return;
  }
  // No notice to the world is needed: prepareBodies reads the value in each step.
  drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
  if (!nonNegative(d)) {
    refuse("angularDrag", text(d), "zero or more");
    return;
  }
  angularDrag_ = d;
}

void Rigidbody::setMaxAngularVelocity(float w) {
  if (!nonNegative(w)) {
    refuse("maxAngularVelocity", text(w), "zero or more");
    return;
  }
  // A body already spinning faster is slowed by limit() in the next step, not here.
  maxAngularVelocity_ = w;
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  PhysicsWorld::get().bodySettingsChanged(this, false);
}

void Rigidbody::setIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  PhysicsWorld::get().bodySettingsChanged(this, true);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  if (constraints_ == c) return;
  // Stored before setAngularVelocity runs below, since that filters the spin with the new
  // constraints.
  constraints_ = c;
  if (!inWorld()) return;
  PhysicsWorld::get().bodySettingsChanged(this, false);
  btRigidBody& rb = *state_->rb;
  // A linear factor of zero on an axis wipes the speed the body still had along it.
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  setAngularVelocity(angularVelocity());  // drops what now turns about a frozen axis
}

Vector3 Rigidbody::velocity() const {
  return inWorld() ? fromBt(state_->rb->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
  if (!v.isFinite()) {
    refuse("velocity", text(v), "finite");
    return;
  }
  // Tested before isKinematic_, so even a kinematic body stores the value while outside the world.
  if (!inWorld()) {
    velocity_ = v;
    return;
  }
  if (isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  // With y frozen the factor is (1, 0, 1), and (3, 4, 5) becomes (3, 0, 5).
  rb.setLinearVelocity(toBt(v) * rb.getLinearFactor());
  // Bullet doesn't move a sleeping body, so a velocity without this would have no effect.
  rb.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return inWorld() ? fromBt(state_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!w.isFinite()) {
    refuse("angularVelocity", text(w), "finite");
    return;
  }
  if (!inWorld()) {
    angularVelocity_ = w;
    return;
  }
  if (isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  btVector3 bw =
      withoutFrozenSpin(toBt(w), rb.getWorldTransform().getBasis(), static_cast<int>(constraints_));
  // Frozen spin goes first, so only what remains counts against the limit. A zero spin never gets
  // here, as zero isn't above a limit of zero or more, and so nothing is divided by zero.
  if (bw.length() > maxAngularVelocity_) bw *= maxAngularVelocity_ / bw.length();
  rb.setAngularVelocity(bw);
  rb.activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_ || !inWorld()) return centerOfMass_;
  return state_->appliedCom;
}

// Only stores the point. syncIn notices that it differs from the applied one and shifts the body
// before the next step.
void Rigidbody::setCenterOfMass(Vector3 local) {
  if (!local.isFinite()) {
    refuse("centerOfMass", text(local), "finite");
    return;
  }
  centerOfMass_ = local;
  customCenterOfMass_ = true;
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  centerOfMass_ = {};
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
  return fromBt(state_->inertia);
}

// Game code may have placed the Transform since the last step; that wins.
Vector3 Rigidbody::position() const {
  if (!inWorld() || chainStamp(transform(), nullptr) != state_->stamp)
    return transform()->position();
  // Bullet's own transform sits at the centre of mass, so the origin is read from the object's
  // frame instead.
  return fromBt(state_->objectFrame().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!inWorld() || chainStamp(transform(), nullptr) != state_->stamp)
    return transform()->rotation();
  return fromBt(state_->rb->getWorldTransform().getRotation());
}

// Overwrites any earlier target. In the world nothing moves until applyMove picks it up.
void Rigidbody::MovePosition(Vector3 p) {
  if (!p.isFinite()) {
    refuse("MovePosition target", text(p), "finite");
    return;
  }
  if (!inWorld()) {
    transform()->setPosition(p);
    return;
  }
  state_->movePosition = true;
  state_->targetPosition = toBt(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
  // Normalised before the test, so a quaternion with no usable length is refused whether it comes
  // out as zero or as NaN.
  q = q.normalized();
  if (!finite(q) || (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0)) {
    refuse("MoveRotation target", "a broken rotation", "a finite rotation");
    return;
  }
  if (!inWorld()) {
    transform()->setRotation(q);
    return;
  }
  state_->moveRotation = true;
  state_->targetRotation = toBt(q);
}

// Force and Acceleration add to a total that Bullet spends over the step; the other two change the
// velocity immediately. Kinematic bodies ignore all four.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (!f.isFinite()) {
    refuse("AddForce force", text(f), "finite");
    return;
  }
  if (!inWorld() || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  btVector3 bf = toBt(f);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(bf);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: at 2 kg, an acceleration of 3
      // becomes a force of 6, and 6 / 2 gives 3 again.
      rb.applyCentralForce(bf * mass_);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(bf);
      break;
    case ForceMode::VelocityChange:
      rb.applyCentralImpulse(bf * mass_);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
  // A broken vector stays non-finite when rotated, so AddForce does the checking.
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (!t.isFinite()) {
    refuse("AddTorque torque", text(t), "finite");
    return;
  }
  if (!inWorld() || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  btVector3 bt = toBt(t);
  // Modes that ignore inertia scale by it first, so frozen axes still hold.
  auto inertiaTimes = [&](const btVector3& v) {
    const btMatrix3x3& b = rb.getWorldTransform().getBasis();
    btVector3 local = b.transpose() * v;
    return b * (local * state_->inertia);
  };
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(bt);
      break;
    case ForceMode::Acceleration:
      rb.applyTorque(inertiaTimes(bt));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(bt);
      break;
    case ForceMode::VelocityChange:
      rb.applyTorqueImpulse(inertiaTimes(bt));
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  if (!f.isFinite() || !p.isFinite()) {
    refuse("AddForceAtPosition force and position", text(f) + " at " + text(p), "finite");
    return;
  }
  if (!inWorld() || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  // Measured from the centre of mass, not the object's origin. A force whose line runs through
  // that centre causes no spin.
  btVector3 rel = toBt(p) - rb.getCenterOfMassPosition();
  btVector3 bf = toBt(f);
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(bf, rel);
      break;
    case ForceMode::Acceleration:
      // The mass cancels for the straight motion only; the spin still depends on the inertia and
      // the offset.
      rb.applyForce(bf * mass_, rel);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(bf, rel);
      break;
    case ForceMode::VelocityChange:
      rb.applyImpulse(bf * mass_, rel);
      break;
  }
  rb.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
  // The velocity of the centre plus spin × offset, from the stored values. At rest but spinning at
  // (0, 2, 0), a point 3 along x from the centre moves at (0, 0, -6).
  if (!inWorld()) return velocity_ + Vector3::Cross(angularVelocity_, p - worldCenterOfMass());
  const btRigidBody& rb = *state_->rb;
  return fromBt(rb.getVelocityInLocalPoint(toBt(p) - rb.getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
  return inWorld() && state_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (inWorld()) state_->rb->activate(true);
}

void Rigidbody::Sleep() {
  if (!inWorld() || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  // Stopped first, so old motion doesn't resume when the body wakes.
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
