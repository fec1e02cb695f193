// One physics step of a two-wheeled rig on a level-sized world (a 256 × 256 heightfield,
// 200 static props, 100 triggers): our engine's step with its own wheel contacts, and
// the same chassis on Bullet's btRaycastVehicle in a plain Bullet world with the same
// content (as Bullet sets it up, and with static bounding boxes left alone as ours does).
// Our world also keeps statics out of Bullet's object list and lets each wheel keep the
// statics around its ray; a plain Bullet world walks all of them every step and every
// ray, which is part of what the ratio shows. The rig drives circles through a ring of
// triggers.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/wheel_collider.h"

using namespace engine;

namespace {

constexpr int kRes = 256;
constexpr float kSize = 510.0f;  // 2 m between samples
constexpr float kDt = 0.02f;
constexpr float kMass = 200.0f;
constexpr float kRadius = 0.3f;
constexpr float kTravel = 0.2f;
constexpr float kHalfBase = 0.7f;
constexpr float kSteer = 12.0f;  // degrees
constexpr float kCruise = 6.0f;  // m/s

float groundHeight(float x, float z) {
  return 1.5f * std::sin(x * 0.021f) * std::cos(z * 0.017f) +
         0.4f * std::sin(x * 0.11f + z * 0.07f);
}

std::vector<float> heights() {
  std::vector<float> h(kRes * kRes);
  const float cell = kSize / (kRes - 1);
  for (int z = 0; z < kRes; ++z)
    for (int x = 0; x < kRes; ++x)
      h[z * kRes + x] = groundHeight(-kSize / 2 + x * cell, -kSize / 2 + z * cell);
  return h;
}

struct Placement {
  Vector3 position;
  Vector3 size;
};

// Props away from the rig's circle; a dozen triggers on it, the rest scattered.
void layout(std::vector<Placement>& props, std::vector<Placement>& triggers) {
  Random::InitState(42);
  while (props.size() < 200) {
    float x = Random::Range(-240.0f, 240.0f), z = Random::Range(-240.0f, 240.0f);
    if (x * x + z * z < 40.0f * 40.0f) continue;
    Vector3 s{Random::Range(0.5f, 4.0f), Random::Range(0.5f, 6.0f), Random::Range(0.5f, 4.0f)};
    props.push_back({{x, groundHeight(x, z) + s.y * 0.5f, z}, s});
  }
  // The rig's turning circle: it sets off along +z turning right.
  const float circle = 2 * kHalfBase / std::tan(kSteer * Mathf::Deg2Rad);
  for (int i = 0; i < 12; ++i) {
    float a = (i + 0.5f) * 2 * Mathf::PI / 12;
    float x = circle - circle * std::cos(a), z = circle * std::sin(a);
    triggers.push_back({{x, groundHeight(x, z) + 1.0f, z}, {1.5f, 1.5f, 1.5f}});
  }
  while (triggers.size() < 100) {
    float x = Random::Range(-240.0f, 240.0f), z = Random::Range(-240.0f, 240.0f);
    triggers.push_back({{x, groundHeight(x, z) + 1.0f, z}, {1.5f, 1.5f, 1.5f}});
  }
}

// ---- ours ------------------------------------------------------------------------------

struct OurRig {
  Rigidbody* rb;
  WheelCollider* front;
  WheelCollider* rear;
};

OurRig buildOurs() {
  Log::setEcho(false);
  World::Reset();
  GameObject* t = GameObject::Create("Terrain");
  t->transform()->setPosition({-kSize / 2, 0, -kSize / 2});
  t->AddComponent<TerrainCollider>()->SetHeights(kRes, kRes, {kSize, kSize}, heights());
  std::vector<Placement> props, triggers;
  layout(props, triggers);
  for (const Placement& p : props) {
    GameObject* g = GameObject::Create("prop");
    g->transform()->setPosition(p.position);
    g->AddComponent<BoxCollider>()->setSize(p.size);
  }
  for (const Placement& p : triggers) {
    GameObject* g = GameObject::Create("coin");
    g->transform()->setPosition(p.position);
    auto* s = g->AddComponent<SphereCollider>();
    s->setRadius(p.size.x * 0.5f);
    s->setIsTrigger(true);
  }
  GameObject* c = GameObject::Create("chassis");
  c->transform()->setPosition({0, groundHeight(0, 0) + 0.45f, 0});
  OurRig r;
  r.rb = c->AddComponent<Rigidbody>();
  r.rb->setMass(kMass);
  r.rb->setConstraints(RigidbodyConstraints::FreezeRotationZ);
  r.rb->setCenterOfMass({0, -0.3f, 0});
  auto* body = c->AddComponent<BoxCollider>();
  body->setCenter({0, 0.35f, 0});
  body->setSize({0.4f, 0.3f, 1.6f});
  auto wheel = [&](float z) {
    GameObject* g = GameObject::Create("wheel", c->transform());
    g->transform()->setLocalPosition({0, 0, z});
    auto* w = g->AddComponent<WheelCollider>();
    w->setSuspensionDistance(kTravel);
    w->setSuspensionSpring({35000, 4000, 0.5f});
    w->setRadius(kRadius);
    w->setMass(1000);
    return w;
  };
  r.front = wheel(kHalfBase);
  r.rear = wheel(-kHalfBase);
  r.front->setSteerAngle(kSteer);
  return r;
}

// The bike's per-frame balance: roll brought back to level (pitch and yaw together turn
// a body about its frozen axis over time).
Quaternion levelled(Quaternion q) {
  return q * Quaternion::Euler(0, 0, -q.eulerAngles().z);
}

// Throttle while both the rig and its (heavy) rear wheel are below cruising speed.
void throttle(const OurRig& r) {
  r.rb->MoveRotation(levelled(r.rb->rotation()));
  float wheelSpeed = r.rear->rpm() / 60.0f * 2 * Mathf::PI * kRadius;
  bool slow = r.rb->velocity().magnitude() < kCruise && wheelSpeed < kCruise * 1.2f;
  r.rear->setMotorTorque(slow ? 800.0f : 0.0f);
}

void BM_WheelStep(benchmark::State& state) {
  OurRig r = buildOurs();
  PhysicsWorld& pw = PhysicsWorld::get();
  for (int i = 0; i < 1000; ++i) {  // settle and get going before measuring
    throttle(r);
    pw.OnFixedStep(kDt);
  }
  for (auto _ : state) {
    throttle(r);
    pw.OnFixedStep(kDt);
  }
  state.counters["speed"] = r.rb->velocity().magnitude();
  state.counters["upright"] = r.rb->transform()->up().y;
  World::Reset();
}
BENCHMARK(BM_WheelStep);

// ---- Bullet's raycast vehicle ------------------------------------------------------------

struct BulletWorld {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<float> heights;
  std::unique_ptr<btHeightfieldTerrainShape> terrain;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> objects;
  std::unique_ptr<btCompoundShape> chassisShape;
  std::unique_ptr<btBoxShape> chassisBox;
  std::unique_ptr<btRigidBody> chassis;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  ~BulletWorld() {
    if (vehicle) world->removeVehicle(vehicle.get());
    if (chassis) world->removeRigidBody(chassis.get());
    for (auto& o : objects) world->removeRigidBody(o.get());
  }

  // Static rigid bodies: the vehicle's default ray caster only stands on rigid bodies.
  void addStatic(btCollisionShape* s, const btVector3& at, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s);
    info.m_startWorldTransform.setOrigin(at);
    auto o = std::make_unique<btRigidBody>(info);
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world->addRigidBody(o.get());
    objects.push_back(std::move(o));
  }

  explicit BulletWorld(bool staticAabbsOnce) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Bullet refreshes every bounding box each step by default; our world does so only
    // for what moves. The tuned peer gets the same treatment.
    world->setForceUpdateAllAabbs(!staticAabbsOnce);
    heights = ::heights();
    float lo = 1e9f, hi = -1e9f;
    for (float h : heights) lo = std::min(lo, h), hi = std::max(hi, h);
    terrain =
        std::make_unique<btHeightfieldTerrainShape>(kRes, kRes, heights.data(), lo, hi, 1, false);
    const float cell = kSize / (kRes - 1);
    terrain->setLocalScaling(btVector3(cell, 1, cell));
    terrain->buildAccelerator();
    addStatic(terrain.get(), btVector3(0, (lo + hi) / 2, 0), false);
    std::vector<Placement> props, triggers;
    layout(props, triggers);
    for (const Placement& p : props) {
      shapes.push_back(
          std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
      addStatic(shapes.back().get(), btVector3(p.position.x, p.position.y, p.position.z), false);
    }
    for (const Placement& p : triggers) {
      shapes.push_back(std::make_unique<btSphereShape>(p.size.x * 0.5f));
      addStatic(shapes.back().get(), btVector3(p.position.x, p.position.y, p.position.z), true);
    }

    // The same chassis: box above a centre of mass 0.3 below the frame.
    chassisBox = std::make_unique<btBoxShape>(btVector3(0.2f, 0.15f, 0.8f));
    chassisShape = std::make_unique<btCompoundShape>();
    chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.65f, 0)),
                                chassisBox.get());
    btVector3 inertia;
    chassisShape->calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, chassisShape.get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(0, groundHeight(0, 0) + 0.15f, 0));
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    chassis->setFlags(0);  // gyroscopic terms divide by the frozen axis' inertia
    btVector3 inv = chassis->getInvInertiaDiagLocal();
    inv.setZ(0);  // roll frozen about the chassis' own axis, as ours
    chassis->setInvInertiaDiagLocal(inv);
    chassis->updateInertiaTensor();
    world->addRigidBody(chassis.get());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 35000.0f / kMass;
    tuning.m_suspensionDamping = 4000.0f / kMass;
    tuning.m_suspensionCompression = 4000.0f / kMass;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_frictionSlip = 1.0f;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(world.get());
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world->addVehicle(vehicle.get());
    for (float z : {kHalfBase, -kHalfBase}) {
      btWheelInfo& w = vehicle->addWheel(btVector3(0, 0.3f, z), btVector3(0, -1, 0),
                                         btVector3(-1, 0, 0), kTravel, kRadius, tuning, z > 0);
      w.m_rollInfluence = 0.1f;
    }
    vehicle->setSteeringValue(kSteer * Mathf::Deg2Rad, 0);
  }

  float speed() const { return chassis->getLinearVelocity().length(); }

  void drive() {
    btTransform t = chassis->getWorldTransform();
    btQuaternion q = t.getRotation();
    Quaternion l = levelled(Quaternion(q.x(), q.y(), q.z(), q.w()));
    t.setRotation(btQuaternion(l.x, l.y, l.z, l.w));
    chassis->setWorldTransform(t);
    chassis->setInterpolationWorldTransform(t);
    vehicle->applyEngineForce(speed() < kCruise ? 5000.0f : 0.0f, 1);
  }
};

void BM_RaycastVehicleStep(benchmark::State& state) {
  BulletWorld b(state.range(0) != 0);
  for (int i = 0; i < 1000; ++i) {
    b.drive();
    b.world->stepSimulation(kDt, 0, kDt);
  }
  for (auto _ : state) {
    b.drive();
    b.world->stepSimulation(kDt, 0, kDt);
  }
  state.counters["speed"] = b.speed();
  state.counters["upright"] = b.chassis->getWorldTransform().getBasis().getColumn(1).y();
}
BENCHMARK(BM_RaycastVehicleStep)->ArgName("staticAabbsOnce")->Arg(0)->Arg(1);

// Both steps taken in turns of 64 in one loop, so a busy machine slows them alike (and
// each keeps its own data in the caches for a while): our step's time over the tuned
// Bullet world's (the goal is 0.8 or less).
void BM_WheelStepOverTunedVehicle(benchmark::State& state) {
  constexpr int kTurn = 64;
  OurRig r = buildOurs();
  PhysicsWorld& pw = PhysicsWorld::get();
  BulletWorld b(true);
  for (int i = 0; i < 1000; ++i) {
    throttle(r);
    pw.OnFixedStep(kDt);
    b.drive();
    b.world->stepSimulation(kDt, 0, kDt);
  }
  using clock = std::chrono::steady_clock;
  clock::duration ours{}, theirs{};
  for (auto _ : state) {
    auto t0 = clock::now();
    for (int i = 0; i < kTurn; ++i) {
      throttle(r);
      pw.OnFixedStep(kDt);
    }
    auto t1 = clock::now();
    for (int i = 0; i < kTurn; ++i) {
      b.drive();
      b.world->stepSimulation(kDt, 0, kDt);
    }
    auto t2 = clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() /
                            std::max(1e-12, std::chrono::duration<double>(theirs).count());
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() /
                              static_cast<double>(state.iterations() * kTurn);
  state.counters["tuned_us"] = std::chrono::duration<double, std::micro>(theirs).count() /
                               static_cast<double>(state.iterations() * kTurn);
  World::Reset();
}
BENCHMARK(BM_WheelStepOverTunedVehicle);

}  // namespace
