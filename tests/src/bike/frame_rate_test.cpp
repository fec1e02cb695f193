/*
 * Rides a scene with the same held keys at several frame rates and checks that each ride stays
 * close to a 50 fps reference. ride() resets the world, stores the level and bike choice, loads
 * the scene, lets it settle, then holds the keys and samples the bike every half second of game
 * time. The test pairs samples by index, so it compares the counts before the values. World,
 * preferences and scripted input are global, which is why ride() sets them before each load.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "src/bike/bike_control.h"
#include "src/scenes/riding_scene.h"
#include "src/scenes/track_scene.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {

namespace {

struct Sample {
  float t, speed;
  Vector3 position;
  float upright;  // the bike's up axis against the world's
};

// The same keys held for the same game time, whatever the frame rate.
class FrameRateTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ScriptedInput::releaseAll();
    RegisterRidingScenes();
    RegisterTrackScene();
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    LevelTest::TearDown();
  }

  // Loads the scene, holds throttle and left for ten seconds at `fps`, samples every 0.5 s.
  std::vector<Sample> ride(const char* scene, int level, float fps) {
    World::Reset();
    ScriptedInput::releaseAll();
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 0);
    EXPECT_TRUE(SceneManager::LoadScene(scene));
    MainLoop::Frame(0.0f);
    const float frame = 1.0f / fps;
    while (Time::time < 0.5f) MainLoop::Frame(frame);  // the scene settles
    std::vector<Sample> out;
    BikeControl* bike = BikeControl::_instance;
    // A missing bike records a failure and returns no samples, so the size checks in the test stop
    // before indexing anything.
    EXPECT_TRUE(bike);
    if (!bike) return out;
    ScriptedInput::holdKey(KeyCode::UpArrow);
    ScriptedInput::holdKey(KeyCode::LeftArrow);
    const float start = Time::time;
    float next = start + 0.5f;
    while (Time::time - start < 10.0f) {
      MainLoop::Frame(frame);
      // The slack of 1e-4 accepts a frame that rounding leaves just short of its mark; otherwise
      // that sample would come a whole frame late.
      if (Time::time + 1e-4f < next) continue;
      next += 0.5f;
      Rigidbody* rb = bike->myRigidbody;
      out.push_back({Time::time - start, rb->velocity().magnitude(), bike->transform()->position(),
                     Vector3::Dot(bike->transform()->up(), Vector3::up())});
    }
    ScriptedInput::releaseAll();
    return out;
  }
};

// Holding throttle and left used to tear the bike apart once several frames fell between
// two physics steps.
TEST_F(FrameRateTest, TheSameKeysRideTheSameAtEveryFrameRate) {
  struct Case {
    const char* scene;
    int level;
  };
  for (Case c : {Case{"track", 1}, Case{"F_Scene", 1}}) {
    std::vector<Sample> reference = ride(c.scene, c.level, 50.0f);
    ASSERT_EQ(reference.size(), 20u);
    ASSERT_GT(reference.back().speed, 5.0f) << c.scene << ": the reference ride got going";
    const Vector3 origin = reference.front().position;
    // Half a second is a whole number of frames at each rate: 15, 30, 72 and 150, against 25 in
    // the reference, so paired samples share the same game time.
    for (float fps : {30.0f, 60.0f, 144.0f, 300.0f}) {
      std::vector<Sample> trace = ride(c.scene, c.level, fps);
      ASSERT_EQ(trace.size(), reference.size()) << c.scene << " at " << fps;
      for (size_t i = 0; i < trace.size(); ++i) {
        const Sample& a = trace[i];
        const Sample& r = reference[i];
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(static_cast<int>(fps)) +
                     " fps, t " + std::to_string(r.t));
        ASSERT_TRUE(std::isfinite(a.speed) && a.position.isFinite() && std::isfinite(a.upright));
        EXPECT_GT(a.upright, 0.8f);
        // At a reference speed of 20 the allowed difference is 0.03 * 20 + 0.1 = 0.7; the constant
        // part keeps the limit usable near standstill.
        EXPECT_NEAR(a.speed, r.speed, 0.03f * r.speed + 0.1f);
        // Straight-line distance from the first sample, not the length of the path. It is 0 for
        // the first pair, which must therefore agree within 0.1.
        float travelled = (r.position - origin).magnitude();
        EXPECT_LT((a.position - r.position).magnitude(), 0.03f * travelled + 0.1f);
      }
    }
  }
}

}  // namespace
}  // namespace rr::testing
