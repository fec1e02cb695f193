// The riding scenes as built: what each level root holds, the scene of the stored level,
// the HUD's pages and gauges, the track and roadside, what a ride draws and the level
// editor's view.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/content/level_data.h"
#include "src/editor/points_creator.h"
#include "src/scenes/roadside.h"
#include "src/ui/page_anim_handler.h"
#include "tests/engine/render/ui_drawn_area.h"
#include "tests/src/game/ride_moves.h"
#include "tests/src/game/riding_fixture.h"

using namespace engine;

namespace rr::testing {

TEST_F(RidingTest, TheChaseCameraDrawsSpeedAndGearOnTheHud) {
  ride(2);
  const BikeCamera::BikeUIClass& ui = BikeCamera::_instance->BikeUI;
  ASSERT_TRUE(ui.speedText && ui.GearText && ui.tachometerNeedle && ui.barShiftGUI);
  ScriptedInput::setAxis("Vertical", 1.0f);
  MainLoop::RunSeconds(2.0f);
  const BikeControl* b = BikeControl::_instance;
  EXPECT_EQ(ui.speedText->text, std::to_string(static_cast<int>(b->speed)));
  EXPECT_EQ(ui.GearText->text, std::to_string(b->currentGear));
  EXPECT_FLOAT_EQ(ui.barShiftGUI->fillAmount, b->powerShift / 100.0f);
}

TEST_F(RidingTest, FSceneOpensTheSceneOfTheStoredLevel) {
  for (int level : {12, 13}) {
    World::Reset();
    ride(level);
    EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, level - 1);
  }
}

// Every level root of the scene holds its level once it is woken, however it is woken.
TEST_F(RidingTest, ALevelRootWokenByHandHoldsItsLevel) {
  ride(7);
  GameObject* root = LevelManager::_instance->mg_Levels[7].get();
  ASSERT_TRUE(root);
  root->SetActive(true);
  std::string err;
  auto data = LoadLevel(8, err);
  ASSERT_TRUE(data) << err;
  Transform* rings = root->transform()->Find("Checkpoints");
  ASSERT_TRUE(rings);
  ASSERT_EQ(rings->childCount(), static_cast<int>(data->rings.size()));
  for (int i = 0; i < rings->childCount(); ++i) {
    EXPECT_EQ(rings->GetChild(i)->gameObject()->tag, "Ring");
    EXPECT_LT(
        (rings->GetChild(i)->position() - data->rings[static_cast<size_t>(i)].position).magnitude(),
        1e-4f)
        << i;
  }
  EXPECT_EQ(root->transform()->Find("Coins")->childCount(), static_cast<int>(data->coins.size()));
  EXPECT_EQ(root->transform()->Find("Props")->childCount(), static_cast<int>(data->props.size()));
  Transform* start = root->transform()->GetChild(root->transform()->childCount() - 1);
  EXPECT_EQ(start, GameManager::_instance->mt_BikePos[7]);
  EXPECT_EQ(start->gameObject()->name, "BikeStart");
}

TEST_F(RidingTest, LevelEditorShowsTheLevelFromAboveWithItsFile) {
  StartLevelEditor(8);
  MainLoop::Frame(0.0f);
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Forest");
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 7);
  PointsCreator* pc = FindObjectOfType<PointsCreator>();
  ASSERT_TRUE(pc);
  EXPECT_EQ(std::filesystem::path(pc->levelFile), LevelFilePath(8));
  ASSERT_TRUE(Camera::main());
  EXPECT_EQ(Camera::main(), pc->Cam.get());
}

// Rows and buttons of each outcome page stand apart once the page is shown.
TEST_F(RidingTest, OutcomePagesKeepTheirRowsAndButtonsApart) {
  ride(1);
  GameObject* hud = GameObject::Find("HUD");
  ASSERT_TRUE(hud);
  for (const char* pageName : {"LevelFailPage", "LevelCompletePage", "PausePage", "RevivePage"}) {
    SCOPED_TRACE(pageName);
    Transform* page = hud->transform()->Find(pageName);
    ASSERT_TRUE(page);
    auto* anim = page->gameObject()->GetComponent<rr::PageAnimHandler>();
    ASSERT_TRUE(anim);
    anim->Call_TweenIn();
    MainLoop::RunFrames(90, 1.0f / 60.0f);
    Transform* card = page->Find("Card");
    ASSERT_TRUE(card);
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (int i = 0; i < card->childCount(); ++i) {
      GameObject* child = card->GetChild(i)->gameObject();
      const std::string& n = child->name;
      if (!child->activeSelf() || (n.rfind("Btn_", 0) != 0 && n.find("Row") == std::string::npos))
        continue;
      parts.push_back({n, child->GetComponent<engine::RectTransform>()->screenRect()});
    }
    EXPECT_GE(parts.size(), 2u);
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
            << parts[i].first << " overlaps " << parts[j].first;
    anim->Call_TweenOut();
    MainLoop::RunFrames(60, 1.0f / 60.0f);
  }
}

// The level-complete page at 1080p dims the whole ride behind its card: the drop shadows
// on the dimming blend with it as one layer, so the dimming's draw call blends each pixel
// of the screen once at most, the software rasteriser's costliest screen of a ride.
TEST_F(RidingTest, TheCompletePageBlendsItsDimmingOncePerPixel) {
  Screen::SetResolution(1920, 1080);
  struct Restore {
    ~Restore() { Screen::reset(); }
  } restore;
  Renderer::instance().buildWhenHeadless = true;
  ride(1);
  TakeAllRings();
  MainLoop::RunSeconds(5.5f);
  ASSERT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
  const DrawList& dl = Renderer::instance().lastDrawList();
  ASSERT_EQ(dl.screenWidth, 1920);
  const UiCommand* dim = nullptr;
  for (const UiCommand& c : dl.ui.commands)
    if (!dim && c.blended && !c.sampled && c.bounds.width >= 1920 && c.bounds.height >= 1080)
      dim = &c;
  ASSERT_TRUE(dim);
  size_t once = 0, more = 0;
  for (uint8_t n : CoverCounts(dl.ui, *dim, 1920, 1080)) {
    once += n == 1;
    more += n > 1;
  }
  EXPECT_EQ(more, 0u);
  // Only what the opaque buttons hide is left out.
  EXPECT_GT(once, 1920u * 1080u * 9 / 10);
}

// The software renderer holds 60 frames a second up to about 20,000 lit triangles: a ride
// through the forest or the snow, roadside and all, stays within that in every frame, as
// the renderer itself counts what it draws.
TEST_F(RidingTest, ARideDrawsWithinTheTriangleBudget) {
  Renderer::instance().buildWhenHeadless = true;
  for (int level : {3, 10, 19, 17}) {
    SCOPED_TRACE("level " + std::to_string(level));
    World::Reset();
    ScriptedInput::releaseAll();
    ride(level);
    ScriptedInput::setAxis("Vertical", 1.0f);
    Transform* bike = BikeControl::_instance->transform();
    int most = 0, frames = 0;
    for (int f = 0; f < 60 * 20 && CheckPointHandler::_instance->mg_NextCheckpoint; ++f) {
      Vector3 to = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position() -
                   bike->position();
      float yaw = Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
      ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
      MainLoop::Frame(1.0f / 60.0f);
      most = std::max(most, Renderer::instance().lastDrawList().stats.triangles);
      ++frames;
    }
    EXPECT_GT(frames, 600);
    EXPECT_LE(most, 20000);
  }
}

// Forest and valley levels alike: the track runs from the start through every ring, the
// roadside keeps the riding line clear (only posts, grass and patches of ground in the
// verge, trees well back), and none of it collides.
TEST_F(RidingTest, TheTrackJoinsTheRingsAndTheRoadsideKeepsTheLineClear) {
  for (int level : {7, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    World::Reset();
    ride(level);
    GameObject* root = LevelManager::_instance->mg_Levels[static_cast<size_t>(level - 1)].get();
    Transform* roadside = root->transform()->Find("Roadside");
    ASSERT_TRUE(roadside);
    std::vector<Vector3> route{
        GameManager::_instance->mt_BikePos[static_cast<size_t>(level - 1)]->position()};
    for (GameObject* ring : CheckPointHandler::_instance->CheckpointList)
      route.push_back(ring->transform()->position());
    auto offLine = [&](Vector3 at) {
      float best = 1e9f;
      for (size_t k = 0; k + 1 < route.size(); ++k) {
        Vector3 a = route[k], ab{route[k + 1].x - a.x, 0, route[k + 1].z - a.z},
                ap{at.x - a.x, 0, at.z - a.z};
        float t = Mathf::Clamp01(Vector3::Dot(ap, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
        best = std::min(best, (ap - ab * t).magnitude());
      }
      return best;
    };
    // Along the line the track is under the wheels: a point every 5 m lies on it.
    std::vector<Vector3> track;
    size_t trees = 0;
    for (int i = 0; i < roadside->childCount(); ++i) {
      Transform* cell = roadside->GetChild(i);
      const std::string& kind = cell->gameObject()->name;
      const Mesh& m = *cell->gameObject()->GetComponent<engine::MeshRenderer>()->mesh;
      for (Vector3 v : m.vertices()) {
        Vector3 at = cell->TransformPoint(v);
        if (kind == "Track") {
          track.push_back(at);
          ASSERT_LT(offLine(at), riding::kTrackHalfWidth + 0.05f);
        } else if (kind == "Undergrowth") {
          // Flat patches of the ground may come up to the track; what stands up may not.
          if (at.y > 0.05f) {
            ASSERT_GT(offLine(at), riding::kClearLine - 1.0f);
          }
        } else {
          ASSERT_GT(offLine(at), 10.0f) << kind;
          ++trees;
        }
      }
    }
    EXPECT_GT(trees, 10000u) << "a roadside worth the name";
    for (size_t k = 0; k + 1 < route.size(); ++k) {
      Vector3 a{route[k].x, 0, route[k].z}, b{route[k + 1].x, 0, route[k + 1].z};
      for (float t = 0; t < 1.0f; t += 5.0f / std::max(5.0f, (b - a).magnitude())) {
        Vector3 p = a + (b - a) * t;
        float nearest = 1e9f;
        for (Vector3 v : track)
          nearest = std::min(nearest, Vector3(v.x - p.x, 0, v.z - p.z).magnitude());
        ASSERT_LT(nearest, riding::kTrackHalfWidth + 1.0f) << "segment " << k << " at " << t;
      }
    }
    EXPECT_TRUE(roadside->gameObject()->GetComponentsInChildren<engine::Collider>(true).empty());
  }
}

}  // namespace rr::testing
