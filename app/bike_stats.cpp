/*
 * Measures what each garage bike does on the test track and compares it with the bars the catalog
 * shows. RunBikeStats calls MeasureBike for each bike, which loads the track afresh for three
 * rides: gathering speed, braking, and an ever faster circle. Each ride gives a decision callback
 * to Ride, which runs it once a physics step while frames pass. The results in metres and seconds
 * are then mapped to bars between 0 and 1. Scene options and scripted input are shared state, so
 * they are reset around the rides.
 */
#include "app/bike_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "app/game_app.h"
#include "app/steering_hand.h"
#include "app/step_driver.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "src/bike/bike_control.h"
#include "src/content/bike_catalog.h"
#include "src/scenes/track_scene.h"

using namespace engine;

namespace rr {

namespace {

// Where each measure maps onto an empty and a full bar.
constexpr float kSpeedEmpty = 28.0f, kSpeedFull = 57.0f;    // m/s after 15 s
// Empty is the larger number here, because a shorter stop is the better one.
constexpr float kStopEmpty = 40.0f, kStopFull = 18.0f;      // m from 25 m/s
constexpr float kCornerEmpty = 19.0f, kCornerFull = 24.3f;  // m/s on a 30 m circle
// In bar units, so a twentieth of the bar's full length.
constexpr float kBarTolerance = 0.05f;
constexpr float kDriveSlip = 0.45f;
// The wheel speed that full throttle is taken to ask for; Throttle divides by it.
constexpr float kFullThrottleRpm = 5500.0f;

// Works in both directions. For braking, 29 m gives (29 - 40) / (18 - 40) = 0.5, both signs
// cancelling; values beyond either end are clamped.
float Bar(float v, float empty, float full) {
  return Mathf::Clamp((v - empty) / (full - empty), 0.0f, 1.0f);
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

// The throttle that turns the rear wheel `slip` faster than the ground goes.
float Throttle(const BikeControl& bike, float v, float slip) {
  // Wheel 1 is the rear one. Without its collider a radius of 0.3 m is assumed.
  float radius = bike.wheels[1].collider ? bike.wheels[1].collider->radius() : 0.3f;
  // At 20 m/s with slip 0.45 and a 0.3 m wheel the rim should move at 29 m/s, about 923 rpm, so
  // the throttle is 0.17. Speeds under 1.5 m/s count as 1.5, and the clamp keeps at least 0.03, so
  // a bike at rest still gets going.
  float rpm = (1.0f + slip) * std::max(v, 1.5f) * 60.0f / (2.0f * Mathf::PI * radius);
  return Mathf::Clamp(rpm / kFullThrottleRpm, 0.03f, 1.0f);
}

// The track with garage bike `bike` at a pose, settled on its springs; null when it failed.
BikeControl* Load(int bike, Vector3 at, float yaw) {
  World::Reset();
  ScriptedInput::releaseAll();
  TrackSceneOptions& o = TrackSceneOptions::get();
  // Back to defaults first, so nothing set for an earlier ride carries over; the fields must be
  // filled before the scene loads.
  o = TrackSceneOptions{};
  o.bike = bike;
  o.start = at;
  o.startYaw = yaw;
  if (!SceneManager::LoadScene("track")) return nullptr;
  MainLoop::Frame(0.0f);
  for (float t = 0.0f; t < 1.0f; t += GameApp::fixedFrameTime()) GameApp::Frame();
  return BikeControl::_instance.get();
}

// Frames until `done` holds or `seconds` of game time passed, deciding once a step.
void Ride(const std::function<void()>& decide, const std::function<bool()>& done, float seconds) {
  // The driver lives exactly as long as this call, so `decide` and what it captures by reference
  // need to outlive only the ride.
  StepDriver driver(decide);
  float end = Time::time + seconds;
  while (Time::time < end && !done() && GameApp::Frame()) {
  }
}

// Ground speed: bouncing on the springs does not count.
float Speed(const BikeControl& b) {
  return Flat(b.myRigidbody->velocity()).magnitude();
}

}  // namespace

float BikeStats::speedBar() const {
  return Bar(speed, kSpeedEmpty, kSpeedFull);
}
float BikeStats::brakingBar() const {
  return Bar(stopping, kStopEmpty, kStopFull);
}
float BikeStats::handlingBar() const {
  return Bar(cornering, kCornerEmpty, kCornerFull);
}

// A failed load returns at once with the measures taken so far, and the others at 0.
BikeStats MeasureBike(int bike) {
  BikeStats s;
  // The callbacks run once a physics step, so the fixed step is the time between two decisions.
  const float dt = Time::fixedDeltaTime;
  // Straight down the long run: gathering speed, then from 25 m/s braking to a stop.
  for (int phase = 0; phase < 2; ++phase) {
    BikeControl* bc = Load(bike, {0.0f, 0.05f, 0.0f}, 0.0f);
    if (!bc) return s;
    SteeringHand hand;
    bool braking = false;
    Vector3 from;
    auto decide = [&] {
      float err, v = Speed(*bc);
      // Aims at a point 20 m ahead on the line x = 0, which brings a drifting bike back to the
      // middle of the run.
      Vector3 ahead{0.0f, 0.0f, bc->transform()->position().z + 20.0f};
      ScriptedInput::setAxis("Horizontal", hand.Steer(*bc, ahead, 30.0f, dt, err));
      // Latched on the first step at 25 m/s or more, and the stopping distance counts from there.
      // Without the latch the bike would speed up again as soon as it fell below 25.
      if (phase == 1 && !braking && v >= 25.0f) {
        braking = true;
        from = Flat(bc->transform()->position());
      }
      ScriptedInput::setAxis("Vertical", braking ? -1.0f : Throttle(*bc, v, kDriveSlip));
    };
    if (phase == 0) {
      // The end condition never holds, so the ride lasts its full 15 s.
      Ride(
          decide, [] { return false; }, 15.0f);
      s.speed = Speed(*bc);
    } else {
      // Below 1 m/s counts as stopped. The 40 s cover both gathering speed and braking.
      Ride(
          decide, [&] { return braking && Speed(*bc) < 1.0f; }, 40.0f);
      s.stopping = (Flat(bc->transform()->position()) - from).magnitude();
    }
  }
  // Round a circle to the left, a little faster every second, until the bike leaves it.
  const Vector3 centre{120.0f, 0.0f, 300.0f};
  constexpr float kRadius = 30.0f;
  // Starts on the circle at its +x side facing +z, so the centre lies to the left and the bike is
  // already on the tangent.
  BikeControl* bc = Load(bike, centre + Vector3{kRadius, 0.05f, 0.0f}, 0.0f);
  if (!bc) return s;
  SteeringHand hand;
  // From 8 m/s at 0.3 m/s more each second the target reaches 26 m/s in the 60 s allowed, just
  // past the 24.3 of a full bar.
  float wanted = 8.0f, heldFor = 0.0f, lostFor = 0.0f;
  auto decide = [&] {
    Vector3 p = Flat(bc->transform()->position()) - centre;
    float v = Speed(*bc), err;
    // Aims at a point further round the circle, by an arc that grows with speed: at 20 m/s it is
    // 12 m, or 0.4 rad on a 30 m radius.
    float angle = std::atan2(p.z, p.x) + (6.0f + 0.3f * v) / kRadius;
    Vector3 aim = centre + Vector3{std::cos(angle), 0.0f, std::sin(angle)} * kRadius;
    ScriptedInput::setAxis("Horizontal", hand.Steer(*bc, aim, 30.0f, dt, err));
    ScriptedInput::setAxis("Vertical", Throttle(*bc, v, v < wanted ? 0.25f : 0.02f));
    wanted += 0.3f * dt;
    // Between 28 and 32 m from the centre counts as on the circle. Leaving it clears the held
    // time, but only more than a second outside ends the ride.
    bool onIt = std::fabs(p.magnitude() - kRadius) < 2.0f;
    lostFor = onIt ? 0.0f : lostFor + dt;
    heldFor = onIt ? heldFor + dt : 0.0f;
    // A speed counts once held on the circle for a second.
    if (heldFor >= 1.0f) s.cornering = std::max(s.cornering, v);
  };
  Ride(
      decide, [&] { return lostFor > 1.0f; }, 60.0f);
  // Leaves no test scene, held input or track options behind for whatever runs next.
  World::Reset();
  ScriptedInput::releaseAll();
  TrackSceneOptions::get() = TrackSceneOptions{};
  return s;
}

// Exit code 2 means an empty catalog, 1 a bar out of tolerance and 0 agreement throughout.
int RunBikeStats(const Options&) {
  Renderer::instance().buildWhenHeadless = false;
  const BikeCatalog& catalog = BikeCatalog::Get();
  if (catalog.bikes.empty()) return 2;
  std::printf(
      "| bike | name | speed after 15 s | stops from 25 m/s in | holds a 30 m circle at | bars "
      "(speed braking handling) in bikes.json | bars measured |\n|---|---|---|---|---|---|---|\n");
  bool truthful = true;
  for (size_t i = 0; i < catalog.bikes.size(); ++i) {
    const BikeInfo& b = catalog.bikes[i];
    BikeStats s = MeasureBike(static_cast<int>(i));
    // Both arrays must keep the order speed, braking, handling, since the index picks the name
    // printed below.
    float measured[3] = {s.speedBar(), s.brakingBar(), s.handlingBar()};
    float shown[3] = {b.speedBar, b.brakingBar, b.handlingBar};
    std::string off;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(measured[k] - shown[k]) > kBarTolerance)
        off += std::string(off.empty() ? " (off: " : ", ") + (k == 0   ? "speed"
                                                              : k == 1 ? "braking"
                                                                       : "handling");
    // A shown 0.50 against a measured 0.56 adds " (off: speed)"; further bars join after a comma.
    // One bad bar settles the exit code, but the remaining bikes are still measured.
    if (!off.empty()) off += ")", truthful = false;
    std::printf("| %zu | %s | %.1f m/s | %.1f m | %.1f m/s | %.2f %.2f %.2f | %.2f %.2f %.2f%s |\n",
                i, b.name.c_str(), s.speed, s.stopping, s.cornering, shown[0], shown[1], shown[2],
                measured[0], measured[1], measured[2], off.c_str());
    std::fflush(stdout);
  }
  std::printf("\n%s\n", truthful ? "every bar tells what its bike does"
                                 : "some bar is more than 0.05 away from what its bike does");
  return truthful ? 0 : 1;
}

}  // namespace rr
