// The bike as drawn and the ride as felt, on the test track with the desktop keys: wheels
// that keep their axles across the bike, a jolt of the camera on landing, wind and streaks.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "src/bike/speed_effects.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

class RideFeelTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    ScriptedInput::releaseAll();
    Application::platform = RuntimePlatform::Desktop;
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    BikeTest::TearDown();
  }
  void startAt(Vector3 at) {
    TrackSceneOptions::get().start = at;
    load();
    settle(0.5f);
  }
  // The drawn tyre's axis: the ring of the tyre lies round it.
  static Vector3 axleOf(const BikeControl::WheelComponent& w) {
    Transform* tyre = w.wheel->Find("Tyre");
    return tyre ? tyre->forward() : Vector3::zero();
  }
  static float degrees(float sine) {
    return std::asin(Mathf::Clamp(sine, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
};

// Through the water strip (where the wheels used to be laid flat) and a slalom on the grass
// beyond: every frame both drawn wheels turn about an axle across the bike, leaned with the
// body and no further from level than the lean; the front one turned with the bars.
TEST_F(RideFeelTest, DrawnWheelsKeepTheirAxlesAcrossTheBike) {
  startAt({TrackLayout::kWaterX, 0.05f, -6.0f});
  Transform* body = bike->bikeSetting.MainBody;
  bool wet = false;
  float leanMost = 0.0f;
  ScriptedInput::setAxis("Vertical", 1.0f);
  for (int f = 0; f < 60 * 12; ++f) {
    const float t = f / 60.0f;
    // Gently in the strip, then hard from side to side.
    float steer = bike->transform()->position().z < 45.0f
                      ? 0.3f * std::sin(t * 3.0f)
                      : (static_cast<int>(t / 1.2f) % 2 ? 1.0f : -1.0f);
    ScriptedInput::setAxis("Horizontal", steer);
    steps(1);
    wet = wet || bike->mb_InWater;
    Vector3 forward = bike->transform()->forward(), right = bike->transform()->right();
    float lean = Vector3::Angle(body->right(), right);
    leanMost = std::max(leanMost, lean);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(::testing::Message() << (i ? "rear" : "front") << " wheel, frame " << f);
      const Vector3 axle = axleOf(bike->wheels[i]);
      ASSERT_NEAR(axle.magnitude(), 1.0f, 1e-3f);
      float turned = i == 0 ? std::fabs(bike->wheels[0].collider->steerAngle()) : 0.0f;
      EXPECT_LE(std::fabs(degrees(Vector3::Dot(axle, forward))), turned + 3.0f);
      EXPECT_LE(std::fabs(degrees(Vector3::Dot(axle, body->up()))), 3.0f);
      EXPECT_LE(std::fabs(degrees(axle.y)), lean + std::fabs(degrees(right.y)) + 3.0f);
    }
  }
  EXPECT_TRUE(wet);
  EXPECT_GT(leanMost, 10.0f);
}

// Off the ramp at speed: the camera jolts as the bike lands, and settles again.
TEST_F(RideFeelTest, LandingFromTheRampJoltsTheCameraBriefly) {
  startAt({TrackLayout::kRampX, 0.05f, TrackLayout::kRampZ - 40.0f});
  ScriptedInput::setAxis("Vertical", 1.0f);
  ScriptedInput::holdKey(KeyCode::LeftShift);
  float before = 0.0f, after = 0.0f;
  bool flew = false;
  int landedAt = -1;
  for (int f = 0; f < 60 * 8 && landedAt < 0; ++f) {
    steps(1);
    bool air = !bike->wheels[0].collider->isGrounded() && !bike->wheels[1].collider->isGrounded();
    if (!flew) before = std::max(before, cam->shakeOffset().magnitude());
    if (air && bike->transform()->position().z > TrackLayout::kRampZ) flew = true;
    if (flew && !air) landedAt = f;
  }
  ASSERT_TRUE(flew);
  ASSERT_GE(landedAt, 0);
  for (int f = 0; f < 15; ++f) {
    steps(1);
    after = std::max(after, cam->shakeOffset().magnitude());
  }
  EXPECT_EQ(before, 0.0f);
  EXPECT_GT(after, 0.05f);
  EXPECT_LT(after, 0.5f);
  ScriptedInput::setAxis("Vertical", 0.0f);
  steps(60);
  EXPECT_EQ(cam->shakeOffset().magnitude(), 0.0f);
}

// Wind rises with speed; streaks rush past the lens while nitro flows and fade after it.
TEST_F(RideFeelTest, WindFollowsSpeedAndStreaksFollowTheNitro) {
  startAt({0.0f, 0.05f, 0.0f});
  auto* feel = cam->gameObject()->GetComponent<SpeedEffects>();
  ASSERT_TRUE(feel && feel->wind && feel->mg_Streaks);
  steps(30);
  EXPECT_EQ(feel->wind->volume, 0.0f);
  ScriptedInput::setAxis("Vertical", 1.0f);
  while (bike->speed < 40.0f && Time::timeSinceLevelLoad < 20.0f) steps(1);
  steps(60);
  EXPECT_GT(feel->wind->volume, 0.1f);
  EXPECT_TRUE(feel->wind->isPlaying());
  EXPECT_FALSE(feel->mg_Streaks->activeSelf());
  ScriptedInput::holdKey(KeyCode::LeftShift);
  steps(30);
  EXPECT_TRUE(bike->shifting);
  EXPECT_TRUE(feel->mg_Streaks->activeSelf());
  EXPECT_FLOAT_EQ(feel->streakStrength(), 1.0f);
  ScriptedInput::releaseKey(KeyCode::LeftShift);
  steps(60);
  EXPECT_FALSE(feel->mg_Streaks->activeSelf());
  ScriptedInput::setAxis("Vertical", -1.0f);
  ScriptedInput::holdButton("Jump");
  steps(60 * 5);
  EXPECT_LT(feel->wind->volume, 0.05f);
}

}  // namespace
}  // namespace rr::testing
