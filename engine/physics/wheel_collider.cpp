#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMaxOmega =
    2000.0f;                       // rad/s (about 19,000 rpm): spin stays finite under any torque
constexpr float kLowSpeed = 0.1f;  // m/s; slip ratios use at least this as their speed
constexpr int kFrictionIterations = 4;
constexpr int kSuspensionIterations = 3;
constexpr float kBumpRecovery = 0.2f;  // share of a bottomed-out overlap undone per step
constexpr float kRadToRpm = 60.0f / (2.0f * Mathf::PI);

enum WarnBit : unsigned {
  kWarnRadius = 1u << 0,
  kWarnMass = 1u << 1,
  kWarnTravel = 1u << 2,
  kWarnSpring = 1u << 3,
  kWarnForward = 1u << 4,
  kWarnSideways = 1u << 5,
  kWarnMotor = 1u << 6,
  kWarnBrake = 1u << 7,
  kWarnSteer = 1u << 8,
  kWarnCenter = 1u << 9,
  kWarnDamping = 1u << 10,
};

bool curveOk(const WheelFrictionCurve& c) {
  auto ok = [](float v) { return std::isfinite(v) && v >= 0.0f; };
  return ok(c.extremumSlip) && c.extremumSlip > 0.0f && ok(c.extremumValue) &&
         ok(c.asymptoteSlip) && ok(c.asymptoteValue) && ok(c.stiffness);
}

// The wheel's ground ray: solid things only, never its own body.
struct WheelRay : ClosestExactRay {
  using ClosestExactRay::ClosestExactRay;
  const BodyState* own = nullptr;

  bool acceptObject(const btCollisionObject* o) const override {
    return o->hasContactResponse() && bodyOf(o) != own;
  }
  bool acceptPart(const btCollisionObject*, int) const override { return true; }
};

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip);
  if (std::isnan(s)) return 0.0f;
  float es = std::max(extremumSlip, 1e-6f);
  float v;
  if (s <= es) {
    float u = s / es;
    v = extremumValue * u * (2.0f - u);  // rises steeply, flat at the extremum
  } else if (s >= asymptoteSlip || asymptoteSlip <= es) {
    v = asymptoteValue;
  } else {
    float t = (s - es) / (asymptoteSlip - es);
    t = t * t * (3.0f - 2.0f * t);  // flat at both ends
    v = extremumValue + (asymptoteValue - extremumValue) * t;
  }
  return v * stiffness;
}

WheelCollider::WheelCollider(const WheelCollider& o)
    : Collider(o),
      center_(o.center_),
      radius_(o.radius_),
      mass_(o.mass_),
      suspensionDistance_(o.suspensionDistance_),
      spring_(o.spring_),
      forward_(o.forward_),
      sideways_(o.sideways_),
      motorTorque_(o.motorTorque_),
      brakeTorque_(o.brakeTorque_),
      steerAngle_(o.steerAngle_),
      dampingRate_(o.dampingRate_) {}

std::unique_ptr<btCollisionShape> WheelCollider::makeShape(Vector3) const {
  return nullptr;
}

void WheelCollider::OnEnable() {
  PhysicsWorld::get().add(this);
}

void WheelCollider::OnDisable() {
  PhysicsWorld::get().remove(this);
  grounded_ = false;
}

bool WheelCollider::accept(const char* what, float value, bool ok, unsigned bit) {
  if (ok) {
    warned_ &= ~bit;
    return true;
  }
  // Settings written every step would flood the log; say it once until fixed.
  if (!(warned_ & bit))
    Log::Warning("WheelCollider on '", gameObject() ? gameObject()->name : std::string("?"),
                 "': refused ", what, " = ", value, "; keeping the previous value");
  warned_ |= bit;
  return false;
}

bool WheelCollider::acceptCurve(const char* what, const WheelFrictionCurve& c, unsigned bit) {
  if (curveOk(c)) {
    warned_ &= ~bit;
    return true;
  }
  if (!(warned_ & bit))
    Log::Warning("WheelCollider on '", gameObject() ? gameObject()->name : std::string("?"),
                 "': refused ", what, " (extremum ", c.extremumSlip, "/", c.extremumValue,
                 ", asymptote ", c.asymptoteSlip, "/", c.asymptoteValue, ", stiffness ",
                 c.stiffness,
                 "): slips and values must be finite and not negative, extremum "
                 "slip positive; keeping the previous curve");
  warned_ |= bit;
  return false;
}

void WheelCollider::setCenter(Vector3 c) {
  if (!accept("center", c.x + c.y + c.z, c.isFinite(), kWarnCenter)) return;
  center_ = c;
  mountValid_ = false;
}
void WheelCollider::setRadius(float r) {
  if (accept("radius", r, std::isfinite(r) && r > 0.0f, kWarnRadius)) radius_ = r;
}
void WheelCollider::setMass(float kg) {
  if (accept("mass", kg, std::isfinite(kg) && kg > 0.0f, kWarnMass)) mass_ = kg;
}
void WheelCollider::setSuspensionDistance(float d) {
  if (accept("suspensionDistance", d, std::isfinite(d) && d >= 0.0f, kWarnTravel))
    suspensionDistance_ = d;
}
void WheelCollider::setSuspensionSpring(JointSpring s) {
  bool ok = std::isfinite(s.spring) && s.spring >= 0.0f && std::isfinite(s.damper) &&
            s.damper >= 0.0f && std::isfinite(s.targetPosition) && s.targetPosition >= 0.0f &&
            s.targetPosition <= 1.0f;
  float shown = !std::isfinite(s.spring) || s.spring < 0   ? s.spring
                : !std::isfinite(s.damper) || s.damper < 0 ? s.damper
                                                           : s.targetPosition;
  if (accept("suspensionSpring (spring, damper >= 0, target 0..1)", shown, ok, kWarnSpring))
    spring_ = s;
}
void WheelCollider::setForwardFriction(WheelFrictionCurve c) {
  if (acceptCurve("forwardFriction", c, kWarnForward)) forward_ = c;
}
void WheelCollider::setSidewaysFriction(WheelFrictionCurve c) {
  if (acceptCurve("sidewaysFriction", c, kWarnSideways)) sideways_ = c;
}
void WheelCollider::setMotorTorque(float t) {
  if (accept("motorTorque", t, std::isfinite(t), kWarnMotor)) motorTorque_ = t;
}
void WheelCollider::setBrakeTorque(float t) {
  if (accept("brakeTorque", t, std::isfinite(t) && t >= 0.0f, kWarnBrake)) brakeTorque_ = t;
}
void WheelCollider::setSteerAngle(float deg) {
  if (accept("steerAngle", deg, std::isfinite(deg), kWarnSteer)) steerAngle_ = deg;
}
void WheelCollider::setWheelDampingRate(float rate) {
  if (accept("wheelDampingRate", rate, std::isfinite(rate) && rate >= 0.0f, kWarnDamping))
    dampingRate_ = rate;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  Vector3 up = body_ ? body_->owner->transform()->up() : t->up();
  float ext = extension_ < 0.0f || !grounded_ ? suspensionDistance_ : extension_;
  position = t->TransformPoint(center_) - up * ext;
  rotation = t->rotation() * Quaternion::Euler(spin_, steerAngle_, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The wheel step. All wheels of a body are solved together on a private copy of the
// body's velocity as it will be at the end of the step (gravity and forces included):
// first the suspension (each wheel's share of the weight plus an explicit spring and an
// implicit damper), then a few rounds of tyre impulses that drive the contact's slip
// towards zero, each clamped to what the friction curve allows at this step's slip.
// Clamping makes grip hold a standing bike still and lets a spinning or locked wheel
// slide; the sums go to Bullet as forces at the contact points.

namespace {

// Splits the body's mass over the wheels so that they carry it balanced about the centre
// of mass: the least-squares split, which is the lever rule for two wheels in line.
void splitSprungMass(BodyState& bs, float mass) {
  btMatrix3x3 a(0, 0, 0, 0, 0, 0, 0, 0, 0);
  int n = 0;
  float spread = 0.0f;
  for (WheelWork& k : bs.work) {
    if (!k.active) continue;
    btVector3 r(1.0f, k.local.x(), k.local.z());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] += r[i] * r[j];
    spread += k.local.x() * k.local.x() + k.local.z() * k.local.z();
    ++n;
  }
  if (n == 0) return;
  // Wheels in a line leave one direction free; a touch of regularisation picks the split
  // that leaves it alone.
  float eps = 1e-6f * (spread + 1e-6f);
  a[1][1] += eps;
  a[2][2] += eps;
  btVector3 lambda = a.inverse() * btVector3(mass, 0, 0);
  float total = 0.0f;
  for (WheelWork& k : bs.work) {
    if (!k.active) continue;
    float m = lambda.x() + lambda.y() * k.local.x() + lambda.z() * k.local.z();
    k.sprungMass = std::isfinite(m) ? std::max(0.0f, m) : 0.0f;
    total += k.sprungMass;
  }
  for (WheelWork& k : bs.work)
    if (k.active) k.sprungMass = total > 0.0f ? k.sprungMass * mass / total : mass / n;
}

}  // namespace

void physics_detail::stepWheels(BodyState& bs, btCollisionWorld& world, uint64_t staticsVersion,
                                float dt) {
  btRigidBody& rb = *bs.rb;
  const Transform* bt = bs.owner->transform();
  const btTransform obj = bs.objectFrame();
  const btVector3 up = obj.getBasis().getColumn(1);
  const btVector3 com = rb.getCenterOfMassPosition();
  const btVector3 lf = rb.getLinearFactor();
  const btVector3 af = rb.getAngularFactor();
  const float invMass = rb.getInvMass();
  const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
  const btVector3 gravity = rb.getGravity();

  btVector3 v = rb.getLinearVelocity() + (gravity * lf + rb.getTotalForce() * invMass) * dt;
  btVector3 w = rb.getAngularVelocity() + (invI * rb.getTotalTorque()) * dt;

  auto makeRow = [&](WheelRow& row, const btVector3& r, const btVector3& d,
                     const btVector3& ground) {
    row.lin = d;
    row.ang = r.cross(d);
    row.linResp = d * lf * invMass;
    row.angResp = (invI * row.ang) * af;
    row.k = row.lin.dot(row.linResp) + row.ang.dot(row.angResp);
    row.ground = ground.dot(d);
  };
  auto speedAlong = [&](const WheelRow& row) {
    return row.lin.dot(v) + row.ang.dot(w) - row.ground;
  };
  auto apply = [&](const WheelRow& row, float j) {
    v += row.linResp * j;
    w += row.angResp * j;
  };

  // Where each wheel hangs, from the Transforms, placed on the body as Bullet has it.
  for (size_t i = 0; i < bs.wheels.size(); ++i) {
    WheelCollider& wc = *bs.wheels[i];
    WheelWork& k = bs.work[i];
    k.reset(&wc);
    if (!wc.isActiveAndEnabled()) continue;
    k.active = true;
    const Transform* wt = wc.transform();
    uint64_t stamp = chainStamp(wt, bt);
    if (!wc.mountValid_ || stamp != wc.mountStamp_ || wc.mountScale_ != bs.builtScale) {
      Quaternion invBodyRot = Quaternion::Inverse(bt->rotation());
      wc.mountLocal_ = invBodyRot * (wt->TransformPoint(wc.center_) - bt->position());
      wc.turnLocal_ = invBodyRot * wt->rotation();
      wc.mountStamp_ = stamp;
      wc.mountScale_ = bs.builtScale;
      wc.mountValid_ = true;
    }
    k.local = toBt(wc.mountLocal_ - bs.appliedCom);
    k.from = obj * toBt(wc.mountLocal_);
    btVector3 fwd = quatRotate(obj.getRotation() * toBt(wc.turnLocal_), btVector3(0, 0, 1));
    fwd -= up * up.dot(fwd);
    if (fwd.length2() < 1e-8f) fwd = obj.getBasis().getColumn(2);
    fwd.normalize();
    k.heading = fwd.rotate(up, wc.steerAngle_ * Mathf::Deg2Rad);
  }
  splitSprungMass(bs, bs.owner->isKinematic() ? 0.0f : 1.0f / std::max(invMass, 1e-12f));
  const float weightAlongAxis = std::max(0.0f, -gravity.dot(up));

  bool anyGrounded = false;
  for (size_t i = 0; i < bs.wheels.size(); ++i) {
    WheelWork& k = bs.work[i];
    if (!k.active) continue;
    WheelCollider& wc = *k.wheel;
    wc.sprungMass_ = k.sprungMass;
    const float radius = wc.radius_;
    const float travel = wc.suspensionDistance_;
    const float invSpin = 2.0f / (wc.mass_ * radius * radius);
    k.radius = radius;
    k.invSpin = invSpin;

    // Spin from motor, damping and brake before the tyre has its say.
    float om = wc.omega_;
    om = (om + dt * wc.motorTorque_ * invSpin) / (1.0f + dt * wc.dampingRate_ * invSpin);
    om = std::clamp(om, -kMaxOmega, kMaxOmega);
    om = Mathf::MoveTowards(om, 0.0f, wc.brakeTorque_ * dt * invSpin);
    k.omega = om;

    const float reach = travel + radius;
    WheelRay ray(k.from, k.from - up * reach);
    ray.own = &bs;
    if (reach > 1e-6f) k.ground.cast(ray, world, staticsVersion);
    if (!ray.hasHit()) {
      wc.extension_ = travel;
      wc.compression_ = 0.0f;
      continue;
    }

    const float h = ray.m_closestHitFraction * reach;
    btVector3 n = ray.normal;
    if (n.length2() < 1e-12f) n = up;
    n.normalize();
    if (n.dot(up) < 0.0f) n = -n;
    k.point = k.from - up * h;
    k.normal = n;
    k.rel = k.point - com;
    k.groundCollider = colliderOf(ray.m_collisionObject, ray.child);
    k.groundBody = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    if (k.groundBody && k.groundBody->isStaticObject()) k.groundBody = nullptr;
    k.groundVelocity = k.groundBody ? k.groundBody->getVelocityInLocalPoint(
                                          k.point - k.groundBody->getCenterOfMassPosition())
                                    : btVector3(0, 0, 0);

    const float extension = std::clamp(h - radius, 0.0f, travel);
    const float compression = travel - extension;
    const float overlap = std::max(0.0f, radius - h);
    wc.extension_ = extension;
    wc.compression_ = compression;

    // Suspension along the ground normal: the spring now, damper and bump stop once every
    // spring has pushed (else each damper would fight the other wheels' springs).
    makeRow(k.normalRow, k.rel, n, k.groundVelocity);
    const float kNormal = k.normalRow.k;
    k.overlap = overlap;
    k.bottomed = overlap > 0.0f || compression >= travel;
    if (kNormal > 1e-9f) {
      const JointSpring& sp = wc.spring_;
      const float rest = (1.0f - sp.targetPosition) * travel;
      // A spring stiffer than the step can carry would ring up; soften it to that limit.
      const float spring = std::min(sp.spring, 1.0f / (kNormal * dt * dt));
      k.jSpring = (k.sprungMass * weightAlongAxis + spring * (compression - rest)) * dt;
      k.jNormal = std::max(0.0f, k.jSpring);
      apply(k.normalRow, k.jNormal);
    }
    k.grounded = true;
    anyGrounded = true;
  }

  // Normal impulse = max(0, spring + damper) + bump stop. The damper converges on damper ×
  // the closing speed at the end of the step (implicit, so any damper is stable).
  for (int it = 0; it < kSuspensionIterations && anyGrounded; ++it) {
    for (WheelWork& k : bs.work) {
      const float kn = k.normalRow.k;
      if (!k.grounded || kn <= 1e-9f) continue;
      const float cdt = k.wheel->spring_.damper * dt;
      if (it == 0) k.dampSoft = 1.0f / (1.0f + cdt * kn);
      float closing = -speedAlong(k.normalRow);
      k.jDamp += (cdt * closing - k.jDamp) * k.dampSoft;
      float total = std::max(0.0f, k.jSpring + k.jDamp) + k.jBump;
      apply(k.normalRow, total - k.jNormal);
      closing -= (total - k.jNormal) * kn;
      k.jNormal = total;
      if (k.bottomed) {
        // Bottomed out: stop closing and climb back out of any overlap.
        float bump = std::max(0.0f, k.jBump + (closing + kBumpRecovery * k.overlap / dt) / kn);
        apply(k.normalRow, bump - k.jBump);
        k.jNormal += bump - k.jBump;
        k.jBump = bump;
      }
    }
  }

  for (size_t i = 0; i < bs.wheels.size(); ++i) {
    WheelWork& k = bs.work[i];
    if (!k.grounded) continue;
    WheelCollider& wc = *k.wheel;
    const float radius = wc.radius_;
    const float invSpin = 2.0f / (wc.mass_ * radius * radius);
    const btVector3 n = k.normal;
    const float om = k.omega;
    const float load = k.jNormal / dt;

    // Tyre frame on the ground plane.
    btVector3 fg = k.heading - n * n.dot(k.heading);
    if (fg.length2() < 1e-8f) fg = n.cross(obj.getBasis().getColumn(0));
    fg.normalize();
    btVector3 sg = n.cross(fg);
    k.forward = fg;
    k.side = sg;

    makeRow(k.forwardRow, k.rel, fg, k.groundVelocity);
    makeRow(k.sideRow, k.rel, sg, k.groundVelocity);
    float vx = speedAlong(k.forwardRow), vy = speedAlong(k.sideRow);
    float speed = std::max(std::fabs(vx), kLowSpeed);
    float slipF = (om * radius - vx) / speed;
    float slipS = std::atan2(vy, speed);
    k.limitForward = load * wc.forward_.Evaluate(slipF) * dt;
    k.limitSide = load * wc.sideways_.Evaluate(slipS) * dt;
    k.kForward = k.forwardRow.k + radius * radius * invSpin;
    k.invForward = k.kForward > 1e-9f ? 1.0f / k.kForward : 0.0f;
    k.invSide = k.sideRow.k > 1e-9f ? 1.0f / k.sideRow.k : 0.0f;

    WheelHit& hit = wc.hit_;
    hit.point = fromBt(k.point);
    hit.normal = fromBt(n);
    hit.forwardDir = fromBt(fg);
    hit.sidewaysDir = fromBt(sg);
    hit.force = load;
    hit.forwardSlip = -slipF;
    hit.sidewaysSlip = slipS;
    hit.collider = k.groundCollider;
  }

  if (anyGrounded) {
    for (int it = 0; it < kFrictionIterations; ++it) {
      for (WheelWork& k : bs.work) {
        if (!k.grounded) continue;
        if (k.invSide > 0.0f) {
          float vy = speedAlong(k.sideRow);
          float nj = std::clamp(k.jSide - vy * k.invSide, -k.limitSide, k.limitSide);
          apply(k.sideRow, nj - k.jSide);
          k.jSide = nj;
        }
        if (k.invForward > 0.0f) {
          float slipVelocity = k.omega * k.radius - speedAlong(k.forwardRow);
          float nj =
              std::clamp(k.jForward + slipVelocity * k.invForward, -k.limitForward, k.limitForward);
          float dj = nj - k.jForward;
          apply(k.forwardRow, dj);
          k.omega -= dj * k.radius * k.invSpin;
          k.jForward = nj;
        }
      }
    }
  }

  for (WheelWork& k : bs.work) {
    if (!k.active) continue;
    WheelCollider& wc = *k.wheel;
    if (k.grounded) {
      btVector3 j = k.normal * k.jNormal + k.forward * k.jForward + k.side * k.jSide;
      if (finite(j)) {
        rb.applyForce(j / dt, k.rel);
        if (k.groundBody && !k.groundBody->isKinematicObject()) {
          k.groundBody->applyForce(-j / dt, k.point - k.groundBody->getCenterOfMassPosition());
          k.groundBody->activate(true);
        }
      }
    }
    float om = std::clamp(std::isfinite(k.omega) ? k.omega : 0.0f, -kMaxOmega, kMaxOmega);
    wc.omega_ = om;
    wc.rpm_ = om * kRadToRpm;
    wc.grounded_ = k.grounded;
    wc.spin_ = Mathf::Repeat(wc.spin_ + om * dt * Mathf::Rad2Deg, 360.0f);
  }
  rb.activate(true);
}

}  // namespace engine
