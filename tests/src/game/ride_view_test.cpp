// The ride as the player sees it: where the chase view puts the horizon, the bike and the
// ring due next, the markers that lead to that ring, and the arrow over the rider.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/screen_bounds.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/game/next_ring_marker.h"
#include "src/scenes/riding_scene.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {

namespace {

class RideViewTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ScriptedInput::releaseAll();
    RegisterRidingScenes();
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    Screen::reset();
    LevelTest::TearDown();
  }
  void ride(int level) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    ASSERT_TRUE(SceneManager::LoadScene("F_Scene"));
    for (int i = 0; i < 3; ++i) MainLoop::Frame(i ? 1.0f / 60.0f : 0.0f);
    ASSERT_TRUE(CheckPointHandler::_instance && BikeControl::_instance && Camera::main());
    bike = BikeControl::_instance->transform();
    cam = Camera::main();
    marker = FindObjectOfType<NextRingMarker>();
    ASSERT_TRUE(marker);
  }
  // A frame of riding with the keys: full throttle, steering for the ring that is due
  // (or `steer` when given).
  void frame(std::optional<float> steer = std::nullopt) {
    float s = steer.value_or(0.0f);
    if (GameObject* ring = nextRing(); ring && !steer) {
      Vector3 to = ring->transform()->position() - bike->position();
      float yaw = Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
      s = Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f);
    }
    ScriptedInput::setAxis("Vertical", 1.0f);
    ScriptedInput::setAxis("Horizontal", s);
    MainLoop::Frame(1.0f / 60.0f);
  }
  static GameObject* nextRing() {
    CheckPointHandler* h = CheckPointHandler::_instance;
    return h && !h->CheckpointList.empty() ? h->mg_NextCheckpoint.get() : nullptr;
  }
  static bool riding() {
    return GameManager::_instance && GameManager::_instance->m_GameState == e_GameState::GamePlay &&
           nextRing();
  }
  // How far down the screen the horizon of level ground sits, 0 at the top.
  float horizon() const {
    Vector3 ahead = cam->transform()->forward();
    ahead.y = 0;
    Vector3 far = cam->transform()->position() + ahead.normalized() * 1e5f;
    return 1.0f - cam->WorldToScreenPoint(far).y / static_cast<float>(Screen::height());
  }
  std::optional<Rect> ringOnScreen() const {
    GameObject* ring = nextRing();
    return ring ? ScreenBounds::Of(*cam, *ring) : std::nullopt;
  }
  static Rect panel(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    return go ? go->GetComponent<RectTransform>()->screenRect() : Rect();
  }

  Transform* bike = nullptr;
  Camera* cam = nullptr;
  NextRingMarker* marker = nullptr;
};

}  // namespace

// On level ground the horizon holds its band whatever the speed and the screen's shape, and
// the bike and rider stay in the lower part of the view, clear of the gauges below.
TEST_F(RideViewTest, ChaseViewKeepsTheHorizonInItsBandAndTheBikeLow) {
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1280, 720}, Size{2340, 1080}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetResolution(s.w, s.h);
    ride(1);
    float widest = 0.0f;
    for (int f = 0; f < 60 * 8 && riding(); ++f) {
      frame();
      if (f % 20) continue;
      widest = std::max(widest, cam->fieldOfView);
      EXPECT_GE(horizon(), 0.35f) << f;
      EXPECT_LE(horizon(), 0.40f) << f;
      // Bike and rider: the body with everything on it, and the wheels.
      const BikeControl* bc = BikeControl::_instance;
      std::optional<Rect> body = ScreenBounds::Of(*cam, *bc->bikeSetting.MainBody->gameObject());
      std::optional<Rect> wheels =
          ScreenBounds::Of(*cam, *bc->bikeWheels.wheels.AxleBack->parent()->gameObject());
      ASSERT_TRUE(body && wheels) << f;
      std::optional<Rect> seen = Rect::MinMaxRect(
          std::min(body->xMin(), wheels->xMin()), std::min(body->yMin(), wheels->yMin()),
          std::max(body->xMax(), wheels->xMax()), std::max(body->yMax(), wheels->yMax()));
      float top = 1.0f - seen->yMax() / static_cast<float>(Screen::height());
      float bottom = 1.0f - seen->yMin() / static_cast<float>(Screen::height());
      EXPECT_GT(top, horizon() + 0.1f) << f;
      EXPECT_LT(bottom, 0.86f) << f;
    }
    EXPECT_GT(widest, 68.0f);  // the view did widen on the way
  }
}

// Riding level 1 through its rings, the ring due next keeps clear of the HUD's top panels
// in nearly every frame it is on screen (only as the bike runs into it does it fill the view).
TEST_F(RideViewTest, TheNextRingKeepsClearOfTheTopPanels) {
  ride(1);
  const char* panels[] = {"CheckpointPanel", "CoinsPanel", "TimerPanel",   "TotalCashPanel",
                          "Btn_Pause",       "Btn_Sound",  "Btn_Controlls"};
  int seen = 0, covered = 0, frames = 0;
  for (; frames < 60 * 45 && riding(); ++frames) {
    frame();
    std::optional<Rect> ring = ringOnScreen();
    if (!ring) continue;
    ++seen;
    for (const char* p : panels)
      if (ring->Overlaps(panel(p))) {
        ++covered;
        break;
      }
  }
  EXPECT_TRUE(CheckPointHandler::_instance->CheckpointList.empty()) << "the ride took every ring";
  EXPECT_GT(seen, frames * 3 / 4);
  EXPECT_LT(covered, seen * 15 / 100) << covered << " of " << seen << " frames";
}

// Turned away from the ring, or with a wall between, the edge marker shows the way and the
// distance; in plain sight it goes. Over the bike the arrow faces the camera, points the
// way the ring lies and carries the same distance.
TEST_F(RideViewTest, MarkersLeadToTheRingWheneverItIsOutOfSight) {
  ride(1);
  RectTransform* edge = marker->mg_EdgeMarker;
  Transform* face = BikeControl::_instance->mg_ArrowFace;
  ASSERT_TRUE(edge && face);
  auto metres = [&] {
    return std::to_string(std::lround(
               Vector3::Distance(bike->position(), nextRing()->transform()->position()))) +
           " m";
  };
  // Every frame: where the ring is out of sight the marker shows the way and the distance,
  // in plain sight it is gone; the arrow's face looks at the camera and on screen points
  // right for a ring on the right, up the screen for one ahead and down for one behind.
  int offScreen = 0, inSight = 0, behind = 0;
  auto check = [&] {
    if (!ringOnScreen()) {
      ++offScreen;
      ASSERT_TRUE(edge->gameObject()->activeInHierarchy());
      EXPECT_EQ(marker->Text_EdgeDistance->text, metres());
      Vector3 v = cam->worldToCameraMatrix().MultiplyPoint3x4(nextRing()->transform()->position());
      if (std::fabs(v.x) > 2.0f) {
        EXPECT_GT(marker->pointing().x * v.x, 0.0f);
      }
      if (v.z < 0.0f) ++behind;
      Rect at = edge->screenRect();
      EXPECT_GE(at.xMin(), 0.0f);
      EXPECT_LE(at.xMax(), static_cast<float>(Screen::width()));
    } else if (!marker->ringHidden() && !marker->ringOffScreen()) {
      ++inSight;
      EXPECT_FALSE(edge->gameObject()->activeInHierarchy());
    }
    Transform* eye = cam->transform();
    Vector3 toCam = (eye->position() - face->position()).normalized();
    EXPECT_GT(Vector3::Dot(face->up(), toCam), std::cos(5.0f * Mathf::Deg2Rad));
    Vector3 toRing = nextRing()->transform()->position() - face->position();
    Vector3 ahead{eye->forward().x, 0, eye->forward().z};
    float side = Vector3::Dot(toRing, eye->right()),
          along = Vector3::Dot(toRing, ahead.normalized());
    if (std::fabs(side) > 4.0f) {
      EXPECT_GT(Vector3::Dot(face->forward(), eye->right()) * side, 0.0f);
    }
    if (std::fabs(along) > 4.0f && std::fabs(side) < std::fabs(along)) {
      EXPECT_GT(Vector3::Dot(face->forward(), eye->up()) * along, 0.0f);
    }
    EXPECT_EQ(marker->Text_ArrowDistance->text, metres());
  };

  // Towards the ring: in sight.
  for (int f = 0; f < 60; ++f) {
    SCOPED_TRACE(f);
    frame();
    check();
  }
  EXPECT_EQ(inSight, 60);

  // A wall between the camera and the ring hides it.
  ASSERT_TRUE(ringOnScreen());
  Vector3 from = cam->transform()->position(), ring = nextRing()->transform()->position();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPositionAndRotation(
      ring + (from - ring).normalized() * 4.0f,
      Quaternion::LookRotation(Vector3(ring.x - from.x, 0, ring.z - from.z)));
  wall->AddComponent<BoxCollider>()->setSize({30, 30, 0.5f});
  MainLoop::RunFrames(12, 1.0f / 60.0f);  // sight is looked along a few times a second
  EXPECT_TRUE(marker->ringHidden());
  EXPECT_TRUE(edge->gameObject()->activeInHierarchy());
  Destroy(wall);
  MainLoop::RunFrames(13, 1.0f / 60.0f);
  EXPECT_FALSE(edge->gameObject()->activeInHierarchy());

  // A hard turn away from it: out of sight, to one side and then behind.
  for (int f = 0; f < 60 * 10 && behind < 30; ++f) {
    SCOPED_TRACE(f);
    frame(-1.0f);
    ASSERT_TRUE(riding());
    check();
  }
  EXPECT_GT(offScreen, behind + 10);  // off to the side first, then behind
  EXPECT_EQ(behind, 30);
}

}  // namespace rr::testing
