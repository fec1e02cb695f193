/*
 * Steps a physics world by hand and compares bodies with values worked out from the integration
 * rules. EachStep lets a test apply forces or moves at every fixed step, ahead of the physics
 * step, so that they count in that same step. Several tests set the static Physics::gravity to
 * zero, so that only the effect under test moves the body. Writes to a transform or a velocity can
 * be read back at once, while MovePosition and MoveRotation wait for the next step.
 */
#include <cmath>

#include "engine/physics/terrain_collider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Calls a function at every fixed step, before the physics step.
class EachStep : public Component {
 public:
  std::function<void()> fn;
  void FixedUpdate() override {
    // Calling an empty std::function throws, and fn is empty until a test sets it.
    if (fn) fn();
  }
};

// Lays 33 by 33 samples over 64 by 64 metres, so they are 2 apart, and starts at -32 to centre the
// terrain on the origin. Heights stay within 0.7 and 1.3.
TerrainCollider* bumpyTerrain() {
  GameObject* g = GameObject::Create("Terrain");
  g->transform()->setPosition({-32, 0, -32});
  const int res = 33;
  std::vector<float> h(res * res);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x)
      h[z * res + x] = 1.0f + 0.3f * std::sin(x * 0.4f) * std::cos(z * 0.3f);
  auto* t = g->AddComponent<TerrainCollider>();
  t->SetHeights(res, res, {64, 64}, h);
  return t;
}

}  // namespace

TEST_F(PhysicsTest, NewBodyHasTheUsualDefaults) {
  Rigidbody* rb = GameObject::Create("b")->AddComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_EQ(rb->drag(), 0.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::None);
}

TEST_F(PhysicsTest, BodyFallsUnderGravityAndComesToRestOnTerrain) {
  TerrainCollider* terrain = bumpyTerrain();
  GameObject* g = box("crate", {3, 8, 5}, {1, 1, 1});
  Rigidbody* rb = g->AddComponent<Rigidbody>();
  const float y0 = g->transform()->position().y;
  // Still free fall: the crate starts at 8, far above the highest ground at 1.3.
  steps(20);
  // One integration step of v += g dt, x += v dt per physics step.
  const float dt = 0.02f;
  // Velocity is updated before position, so the fall after n steps is g dt² (1 + 2 + ... + n). For
  // 20 steps that is 9.81 * 0.0004 * 210 = 0.824.
  EXPECT_NEAR(y0 - g->transform()->position().y, 9.81f * dt * dt * 20 * 21 / 2, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * dt * 20, 1e-3f);

  seconds(5);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  Vector3 p = g->transform()->position();
  // Resting on its face, half a metre above the ground under it (the ground is gently curved).
  EXPECT_NEAR(p.y - terrain->SampleHeight(p.x, p.z), 0.5f, 0.08f);
  // Within about 18 degrees of upright, which rules out a crate balanced on an edge or lying on
  // its side.
  EXPECT_GT(g->transform()->up().y, 0.95f);
}

TEST_F(PhysicsTest, FrozenRollStaysFrozenAboutTheBodysOwnAxisWhateverItsHeading) {
  Physics::gravity = Vector3::zero();
  float frozenRoll = 0.0f, freeRoll = 0.0f;
  auto make = [&](const char* name, bool freeze) {
    // The two bodies are 20 apart, so they don't touch while they turn.
    GameObject* g = box(name, {freeze ? 10.0f : -10.0f, 5, 0}, {0.5f, 1, 2});
    g->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // own z along world x
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    // With this heading the body's z is not the world's z, so a freeze about the world axis would
    // let the roll through.
    if (freeze) rb->setConstraints(RigidbodyConstraints::FreezeRotationZ);
    auto* push = g->AddComponent<EachStep>();
    // Holds the largest tilt of the body's right axis so far: 0 when level, 1 when rolled by 90
    // degrees.
    float* roll = freeze ? &frozenRoll : &freeRoll;
    push->fn = [rb, g, roll] {
      // The axis is read afresh at each step, so the torque stays a roll while the body yaws.
      rb->AddTorque(g->transform()->forward() * 3.0f);  // roll
      rb->AddTorque(Vector3::up() * 2.0f);              // yaw, turning it round
      *roll = std::max(*roll, std::fabs(g->transform()->right().y));
    };
    return g;
  };
  GameObject* frozen = make("frozen", true);
  make("free", false);
  seconds(2);
  // Both turned about the vertical; only the free one rolled.
  float yaw = frozen->transform()->eulerAngles().y;
  // Proves that the yaw torque got through; a body that had not turned at all would pass the roll
  // checks too.
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw, 90.0f)), 30.0f);
  EXPECT_LT(frozenRoll, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(frozen->GetComponent<Rigidbody>()->angularVelocity(),
                           frozen->transform()->forward()),
              0.0f, 1e-4f);
  EXPECT_GT(freeRoll, 0.5f);
}

struct ForceCase {
  const char* name;
  // Picks both the call that is made and the velocity that is read back, angular or linear.
  bool torque;
  ForceMode mode;
  float expected;  // change of speed after one step for an input of 4 along x
};

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRules) {
  Physics::gravity = Vector3::zero();
  // A mass other than 1, so that modes which divide by mass differ from those which ignore it.
  const float m = 2.0f, dt = 0.02f;
  // A unit cube of 2 kg: inertia m/6 about each axis.
  const float inertia = m / 6.0f;
  // Force gives 4 / 2 * 0.02 = 0.04 and impulse 4 / 2 = 2. With an inertia of 1/3, torque gives
  // 0.24 and angular impulse 12. Acceleration and velocity change leave out mass and inertia.
  const ForceCase cases[] = {
      {"force", false, ForceMode::Force, 4 / m * dt},
      {"acceleration", false, ForceMode::Acceleration, 4 * dt},
      {"impulse", false, ForceMode::Impulse, 4 / m},
      {"velocity change", false, ForceMode::VelocityChange, 4},
      {"torque", true, ForceMode::Force, 4 / inertia * dt},
      {"angular acceleration", true, ForceMode::Acceleration, 4 * dt},
      {"angular impulse", true, ForceMode::Impulse, 4 / inertia},
      {"angular velocity change", true, ForceMode::VelocityChange, 4},
  };
  for (const ForceCase& c : cases) {
    World::Reset();
    // Set again after the reset, so a case does not depend on what the reset does to gravity.
    Physics::gravity = Vector3::zero();
    GameObject* g = box("cube", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->setMass(m);
    // The default of 0.05 would take a little off the expected spin.
    rb->setAngularDrag(0.0f);
    // The largest expected spin is 12, which a lower cap could cut short.
    rb->setMaxAngularVelocity(100.0f);
    steps(1);
    auto* push = g->AddComponent<EachStep>();
    push->fn = [&, rb] {
      if (c.torque)
        rb->AddTorque({4, 0, 0}, c.mode);
      else
        rb->AddForce({4, 0, 0}, c.mode);
      push->fn = nullptr;
    };
    steps(1);
    float got = c.torque ? rb->angularVelocity().x : rb->velocity().x;
    // The tolerance is 0.001 up to an expected value of 1 and grows in proportion above it.
    EXPECT_NEAR(got, c.expected, 1e-3f * std::max(1.0f, c.expected)) << c.name;
    EXPECT_NEAR(rb->inertiaTensor().x, inertia, 1e-4f) << c.name;
  }
}

TEST_F(PhysicsTest, DragSlowsAsARateAndFrozenPositionAxesHold) {
  Physics::gravity = Vector3::zero();
  Rigidbody* rb = ball("ball", {0, 0, 0});
  rb->setDrag(2.0f);
  rb->setConstraints(RigidbodyConstraints::FreezePositionY);
  rb->setVelocity({10, 5, 0});
  // The freeze takes effect as the velocity is set, before a step has run.
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
  steps(50);
  // Each step divides the speed by 1 + 2 * 0.02 = 1.04, so 50 steps leave about 1.407 of the 10.
  EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.04f, 50.0f), 1e-3f);
  EXPECT_NEAR(rb->transform()->position().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsMakeUpTheBodyAndCentreOfMassIsSettable) {
  // Centred at -0.5 and 1 thick, so its top is at y = 0.
  box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* rb = ball("body", {0, 3, 0}, 0.25f);
  GameObject* foot = GameObject::Create("foot", rb->transform());
  foot->transform()->setLocalPosition({0, -1, 0});
  // Centred 1 below the body and 0.5 high, so its underside is 1.25 below the body's origin. That
  // gives the resting height checked further down.
  foot->AddComponent<BoxCollider>()->setSize({1, 0.5f, 1});
  steps(1);
  // The body's own centre is between its parts, weighted by their size.
  EXPECT_LT(rb->centerOfMass().y, -0.5f);
  seconds(3);
  // It stands on the child's box: the box's bottom is on the ground.
  EXPECT_NEAR(rb->transform()->position().y, 1.25f, 0.03f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);

  rb->setCenterOfMass({0, 0.5f, 0});
  EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0.5f, 0));
  EXPECT_EQ(rb->worldCenterOfMass(), rb->transform()->position() + Vector3(0, 0.5f, 0));
  // Pushing through the centre of mass moves without turning.
  Physics::gravity = Vector3::zero();
  steps(1);
  // Off the centre of mass the same impulse would also spin the body, so this shows that the
  // centre just set is the one forces use.
  rb->AddForceAtPosition({0, 0, 20}, rb->worldCenterOfMass(), ForceMode::Impulse);
  steps(1);
  EXPECT_GT(rb->velocity().z, 1.0f);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
  Physics::gravity = Vector3::zero();
  Rigidbody* rb = ball("ball", {0, 0, 0});
  rb->setVelocity({1, 0, 0});
  steps(5);
  rb->transform()->setPosition({50, 10, 0});
  EXPECT_EQ(rb->position(), Vector3(50, 10, 0)) << "queries see the new place at once";
  steps(1);
  // The kept velocity of 1 adds 0.02 in the one step.
  EXPECT_NEAR(rb->transform()->position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "velocity survives a teleport";
  // Stopped first, so that a change of position could come only from the turn.
  rb->setVelocity(Vector3::zero());
  rb->transform()->setRotation(Quaternion::Euler(0, 45, 0));
  steps(3);
  EXPECT_NEAR(rb->transform()->position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(rb->transform()->eulerAngles().y, 45.0f, 1e-3f);
}

// Game code that turns a body relative to its pose every frame must turn it once per
// step, whatever the frame rate: moves wait for the step, the last one wins, and reads
// in between see the pose of the last step.
TEST_F(PhysicsTest, MovesBetweenStepsWaitForTheStepAndTheLastOneWins) {
  Physics::gravity = Vector3::zero();
  Rigidbody* rb = ball("turner", {0, 0, 0});
  steps(1);
  const int before = stepCount();
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_NEAR(rb->rotation().eulerAngles().y, 0.0f, 1e-3f) << "frame " << frame;
    EXPECT_EQ(rb->position(), Vector3::zero()) << "frame " << frame;
    // Built on the pose of the last step, so each frame asks for the same 10 degrees; if requests
    // added up, the body would end at 40.
    rb->MoveRotation(rb->rotation() * Quaternion::Euler(0, 10, 0));
    rb->MovePosition(rb->position() + Vector3(0, 0, 1));
    // Four frames of 1 ms stay far below the fixed step of 20 ms.
    MainLoop::Frame(0.001f);
  }
  ASSERT_EQ(stepCount(), before) << "four short frames, no step yet";
  steps(1);
  EXPECT_NEAR(rb->rotation().eulerAngles().y, 10.0f, 1e-3f);
  EXPECT_NEAR(rb->transform()->eulerAngles().y, 10.0f, 1e-3f);
  EXPECT_NEAR(rb->transform()->position().z, 1.0f, 1e-4f);
  // Moving 1 in a single step would leave a speed of 50 if the move were turned into velocity.
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-5f) << "a dynamic body is placed, not flung";

  rb->MovePosition({5, 0, 0});
  rb->MovePosition({0, 3, 0});
  steps(1);
  EXPECT_LT((rb->transform()->position() - Vector3(0, 3, 0)).magnitude(), 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushesOthers) {
  box("ground", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* crate = box("crate", {0, 0.5f, 0}, {1, 1, 1})->AddComponent<Rigidbody>();
  GameObject* paddle = box("paddle", {-3, 0.5f, 0}, {0.5f, 1, 3});
  Rigidbody* k = paddle->AddComponent<Rigidbody>();
  k->setIsKinematic(true);
  auto* drive = paddle->AddComponent<EachStep>();
  // 0.1 a step is 5 per second: 75 steps in 1.5 s take the paddle from -3 to 4.5, through the
  // crate's starting place.
  drive->fn = [k] { k->MovePosition(k->position() + Vector3(0.1f, 0, 0)); };
  seconds(1.5f);
  EXPECT_NEAR(paddle->transform()->position().y, 0.5f, 1e-4f) << "no gravity on kinematics";
  EXPECT_GT(paddle->transform()->position().x, 3.0f);
  EXPECT_GT(crate->transform()->position().x, 1.0f) << "the crate was pushed along";
}

TEST_F(PhysicsTest, HostileInputIsRefusedOrTamedWithoutNaN) {
  Physics::gravity = Vector3::zero();
  Rigidbody* rb = ball("victim", {0, 0, 0});
  rb->setMass(5.0f);
  // Infinity is in the list because it passes a plain test for a value above zero.
  for (float bad : {std::nanf(""), -1.0f, 0.0f, INFINITY}) rb->setMass(bad);
  EXPECT_EQ(rb->mass(), 5.0f);
  EXPECT_TRUE(warned("'victim'")) << "the refusal names the object";
  rb->setDrag(-2.0f);
  EXPECT_EQ(rb->drag(), 0.0f);
  rb->AddForce({std::nanf(""), 0, 0});
  rb->setVelocity({INFINITY, 0, 0});
  rb->setCenterOfMass({0, std::nanf(""), 0});
  EXPECT_EQ(rb->velocity(), Vector3::zero());

  auto* push = rb->gameObject()->AddComponent<EachStep>();
  push->fn = [rb] {
    // Finite, but close to the float limit of about 3.4e38, so sums and products with it can
    // overflow to infinity.
    rb->AddForce({3e38f, 0, 0});
    rb->AddTorque({0, 3e38f, 3e38f});
    rb->AddForce({0, 1e30f, 0}, ForceMode::Impulse);
  };
  steps(10);
  EXPECT_TRUE(rb->velocity().isFinite());
  EXPECT_TRUE(rb->angularVelocity().isFinite());
  EXPECT_TRUE(rb->transform()->position().isFinite());
  EXPECT_LE(rb->velocity().magnitude(), 1001.0f);
  push->fn = nullptr;

  // A broken pose from game code is refused; the body keeps its last good one.
  Vector3 good = rb->transform()->position();
  rb->transform()->setPosition({std::nanf(""), 0, 0});
  steps(1);
  EXPECT_TRUE(rb->transform()->position().isFinite());
  // The body may still be moving from the pushes. At a speed of about 1000, one step of 0.02 s
  // covers 20, within the 50 allowed.
  EXPECT_NEAR(rb->transform()->position().x, good.x, 50.0f);

  // A zero, negative or broken step moves nothing.
  int before = stepCount();
  Vector3 at = rb->transform()->position();
  // Calls the step handler directly, since the frame loop would supply a step length of its own.
  for (float dt : {0.0f, -0.02f, std::nanf("")}) PhysicsWorld::get().OnFixedStep(dt);
  EXPECT_EQ(stepCount(), before);
  EXPECT_EQ(rb->transform()->position(), at);

  Physics::gravity = {0, std::nanf(""), 0};
  steps(2);
  EXPECT_TRUE(warned("gravity"));
  EXPECT_TRUE(rb->transform()->position().isFinite());
}

TEST_F(PhysicsTest, DestroyingAnObjectRemovesItsBodyFromQueriesAtOnce) {
  Rigidbody* rb = ball("doomed", {0, 0, 0});
  GameObject* child = box("part", {0, 0, 0}, {3, 3, 3});
  // Parenting makes the part's collider belong to the ball's body, so a hit on either shape
  // reports rb.
  child->transform()->SetParent(rb->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody(), rb);
  Destroy(rb->gameObject());
  // No step runs between the destroy and this query, so the shapes must be gone already.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  steps(2);
  EXPECT_EQ(PhysicsWorld::get().bodyCount(), 0);
}
