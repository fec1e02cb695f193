/*
 * Plays the riding scenes with the shipped levels, from the stored level choice to the outcome
 * pages, and checks what the player would see and what is kept for the next ride. A test calls
 * ride(), which stores the level and bike in PlayerPrefs and steps the frames until the level's
 * scene is active; it then steers through ScriptedInput or hands rings and hazards to the
 * collision handler, runs frames, and reads the scene's objects through their _instance pointers.
 * Preferences, scripted keys, renderer settings and scene options live outside the scene, so the
 * fixture puts input, renderer and options back, and tests that ride several times reset the world
 * in between.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_wiring.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/content/level_data.h"
#include "src/editor/points_creator.h"
#include "src/game/best_times.h"
#include "src/game/dummy.h"
#include "src/game/ghost_rider.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/time_trial.h"
#include "src/game/timer_handler.h"
#include "src/menus/loading_manager.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/riding_scene.h"
#include "src/scenes/roadside.h"
#include "src/ui/page_anim_handler.h"
#include "tests/src/level/level_fixture.h"

using namespace engine;

namespace rr::testing {

namespace {

// The real riding scenes with the shipped levels, bikes and HUD.
class RidingTest : public LevelTest {
 protected:
  // The base set-up comes first. Keys still held from an earlier test would steer this ride, so
  // they are let go, and the scenes must be registered before ride() can load them by name.
  void SetUp() override {
    LevelTest::SetUp();
    ScriptedInput::releaseAll();
    RegisterRidingScenes();
  }
  // Scene options and the renderer's flag are global and would carry over into the next test, so
  // they go back to their defaults before the base class tears down.
  void TearDown() override {
    ScriptedInput::releaseAll();
    PointerWiring::Disconnect();
    RidingSceneOptions::get() = RidingSceneOptions{};
    Renderer::instance().buildWhenHeadless = true;
    LevelTest::TearDown();
  }
  // Levels count from 1 here and bikes from 0. The scene changes take effect over the following
  // frames, so three are run before the singletons are read; two of them advance the clock by 1/60
  // s. A failed ASSERT leaves only this helper, so the calling test still goes on.
  void ride(int level, int bike = 0) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, bike);
    ASSERT_TRUE(SceneManager::LoadScene("F_Scene"));
    MainLoop::Frame(0.0f);
    MainLoop::Frame(1.0f / 60.0f);  // F_Scene hands over to the level's scene
    MainLoop::Frame(1.0f / 60.0f);
    ASSERT_EQ(SceneManager::GetActiveScene().name, MyGamePrefs::SceneForLevel(level));
    ASSERT_TRUE(LevelManager::_instance && GameManager::_instance && CheckPointHandler::_instance);
    ASSERT_TRUE(BikeControl::_instance && CollisionHandler::_instance);
  }
  static CollisionHandler* handler() { return CollisionHandler::_instance.get(); }
  // The front of the list is the ring that is due, and each accepted entry removes it. The ride
  // must be in GamePlay: in another state such as Revive entries are ignored, the list would not
  // shrink and the loop would not end.
  static void takeAllRings() {
    CheckPointHandler* cp = CheckPointHandler::_instance;
    while (!cp->CheckpointList.empty()) handler()->TriggerEntered(cp->CheckpointList.front().get());
  }
};

}  // namespace

TEST_F(RidingTest, TheArrowPointsAtTheRingThatIsDue) {
  ride(2);
  GameObject* arrow = BikeControl::_instance->mg_NavigateArrow;
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->activeInHierarchy());
  MainLoop::RunFrames(3, 1.0f / 60.0f);
  Transform* a = arrow->transform();
  Vector3 ring = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position();
  // The height difference is dropped because only the heading on the ground is compared. A dot
  // product above 0.99 allows about 8 degrees of error.
  Vector3 flat{ring.x - a->position().x, 0.0f, ring.z - a->position().z};
  EXPECT_GT(Vector3::Dot(a->forward(), flat.normalized()), 0.99f);
}

namespace {

// Everything the scene lets a reader see, one line per object in hierarchy order: where
// it is, what it shows and sounds, how its body and effects stand. Floats as their bits,
// so any difference counts.
class SceneState {
 public:
  // Walks the active scene before the persistent one, roots and children in their stored order, so
  // equal indices in two readings mean the same object as long as the hierarchy is the same.
  static std::vector<std::string> Read() {
    SceneState s;
    World& w = World::get();
    for (Scene* scene : {w.activeScene(), w.persistentScene()})
      for (GameObject* root : scene->GetRootGameObjects()) s.walk(root->transform(), "");
    return s.lines_;
  }

 private:
  // line_ is one buffer shared by the whole recursion. It must be pushed before the children are
  // walked, because each child starts by overwriting it.
  void walk(Transform* t, const std::string& parent) {
    GameObject* go = t->gameObject();
    const std::string path = parent + "/" + go->name;
    line_ = path + (go->activeSelf() ? " on" : " off");
    put(t->localPosition()), put(t->localRotation()), put(t->localScale());
    for (const auto& c : go->components()) {
      Component* k = c.get();
      // The tint is recorded beside the colour, since hovering or pressing a button shows up
      // there. Components that match none of these casts add nothing to the line.
      if (auto* g = dynamic_cast<Graphic*>(k)) {
        put(g->color), put(g->currentTint());
        if (auto* x = dynamic_cast<Text*>(k)) line_ += " \"" + x->text + "\"";
        if (auto* i = dynamic_cast<Image*>(k)) put(i->fillAmount);
      } else if (auto* cam = dynamic_cast<Camera*>(k)) {
        put(cam->fieldOfView);
      } else if (auto* l = dynamic_cast<Light*>(k)) {
        put(l->intensity);
      } else if (auto* a = dynamic_cast<AudioSource*>(k)) {
        line_ += a->isPlaying() ? " playing" : " stopped";
        put(a->volume), put(a->pitch);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(k)) {
        line_ += ps->isPlaying() ? " playing" : " stopped";
        // The particle count goes through float to share the same output, which is exact for whole
        // numbers up to 16,777,216.
        put(ps->time()), put(static_cast<float>(ps->particleCount()));
        put(ps->emission.rateOverTime);
      } else if (auto* rb = dynamic_cast<Rigidbody*>(k)) {
        put(rb->velocity());
      }
    }
    lines_.push_back(line_);
    for (Transform* ch : t->children()) walk(ch, path);
  }
  // Writes the bit pattern instead of a rounded decimal: 1.0f becomes " 3f800000". Even 0.0 and
  // -0.0 differ, and a NaN equals itself when its bits match. A space, eight digits and the
  // terminator take 10 of the 12 bytes.
  void put(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char buf[12];
    std::snprintf(buf, sizeof buf, " %08x", bits);
    line_ += buf;
  }
  void put(Vector3 v) { put(v.x), put(v.y), put(v.z); }
  void put(Quaternion q) { put(q.x), put(q.y), put(q.z), put(q.w); }
  void put(Color c) { put(c.r), put(c.g), put(c.b), put(c.a); }

  std::vector<std::string> lines_;
  std::string line_;
};

}  // namespace

// Whether frames are built must change nothing anyone can read: the same ride, frame for
// frame, with and without building them. The ride takes rings and coins, uses nitro and a
// booster, switches the camera view, hovers over the HUD's buttons and pauses through a
// pointer press, so the HUD, the chase camera, the arrow, the coins, the effects and the
// button tints all move.
TEST_F(RidingTest, ARideReadsTheSameWhetherFramesAreBuiltOrNot) {
  PointerWiring::Connect();
  // Takes the button by name, and only if the pointer can reach it, so a button on a hidden page
  // is not pressed by mistake. ADD_FAILURE is used because ASSERT cannot stand in a lambda that
  // returns a value; the ride then goes on with the zero point.
  auto centreOf = [](const char* name) {
    for (Button* b : FindObjectsOfType<Button>())
      if (b->gameObject()->name == name && b->ReachableByPointer())
        return b->gameObject()->GetComponent<RectTransform>()->screenCenter();
    ADD_FAILURE() << "no pressable " << name;
    return Vector2();
  };
  // 480 frames of 1/60 s make a ride of 8 seconds.
  constexpr int kFrames = 480;
  std::vector<std::vector<std::string>> built;
  for (bool build : {true, false}) {
    SCOPED_TRACE(build ? "frames built" : "no frames built");
    // Both rides must begin from the same state: a new world, empty preferences, no keys held and
    // the same random seed. Anything left over from the first ride would show up as a false
    // difference in the second.
    World::Reset();
    PlayerPrefs::DeleteAll();
    ScriptedInput::releaseAll();
    // The value itself does not matter, only that both rides use the same one and set it before
    // the scene is loaded.
    Random::InitState(7);
    Renderer::instance().buildWhenHeadless = build;
    ride(2);
    ScriptedInput::setAxis("Vertical", 1.0f);
    Transform* bike = BikeControl::_instance->transform();
    for (int f = 0; f < kFrames; ++f) {
      if (CheckPointHandler::_instance->mg_NextCheckpoint) {
        Vector3 to = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position() -
                     bike->position();
        float yaw =
            Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
      }
      // The script is keyed to frame numbers, so both rides get each input at the same step.
      // Btn_Resume is looked up 70 frames after the pause press, because the button can only be
      // found once its page is up and reachable.
      if (f == 30) ScriptedInput::holdKey(KeyCode::LeftShift);
      if (f == 150) ScriptedInput::releaseKey(KeyCode::LeftShift);
      if (f == 90) ScriptedInput::pressKey(KeyCode::B);
      if (f == 200) ScriptedInput::pointerMove(centreOf("Btn_Sound"));
      if (f == 230) ScriptedInput::tap(centreOf("Btn_Pause"));
      if (f == 300) ScriptedInput::tap(centreOf("Btn_Resume"));
      if (f == 330 || f == 400) ScriptedInput::pressKey(KeyCode::C);
      MainLoop::Frame(1.0f / 60.0f);
      std::vector<std::string> now = SceneState::Read();
      // The first pass only stores its readings, one per frame; the second compares against them
      // under the same frame index.
      if (build) {
        built.push_back(std::move(now));
        continue;
      }
      const std::vector<std::string>& was = built[static_cast<size_t>(f)];
      // The line counts are compared first, since the loop below indexes both readings by the
      // length of the new one. The test stops at the first frame that differs, which is the one
      // worth looking at.
      ASSERT_EQ(now.size(), was.size()) << "frame " << f;
      for (size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], was[i]) << "frame " << f;
    }
    // Two rides that went nowhere would also read the same, so these checks make sure that rings
    // and coins were really involved.
    EXPECT_GT(CollisionHandler::_instance->CheckPoints_Count, 0) << "the ride reached a ring";
    EXPECT_GT(InGameUIHandler::_instance->_iCoinCollectedCount, 0) << "and took coins";
  }
}

TEST_F(RidingTest, TheChaseCameraDrawsSpeedAndGearOnTheHud) {
  ride(2);
  const BikeCamera::BikeUIClass& ui = BikeCamera::_instance->BikeUI;
  ASSERT_TRUE(ui.speedText && ui.GearText && ui.tachometerNeedle && ui.barShiftGUI);
  ScriptedInput::setAxis("Vertical", 1.0f);
  MainLoop::RunSeconds(2.0f);
  const BikeControl* b = BikeControl::_instance;
  // The speed is cut, not rounded: 27.9 shows as "27". Text and bike are read after the same last
  // frame, so the HUD must not lag a frame behind.
  EXPECT_EQ(ui.speedText->text, std::to_string(static_cast<int>(b->speed)));
  EXPECT_EQ(ui.GearText->text, std::to_string(b->currentGear));
  // powerShift counts in hundredths of the bar, so 50 fills half of it.
  EXPECT_FLOAT_EQ(ui.barShiftGUI->fillAmount, b->powerShift / 100.0f);
}

TEST_F(RidingTest, LevelSevenOpensItsRootTimeStartAndBike) {
  ride(7, 3);
  LevelManager* lm = LevelManager::_instance;
  GameManager* gm = GameManager::_instance;
  // The stored level counts from 1 and the index from 0, so level 7 is entry 6 in mg_Levels and
  // mt_BikePos.
  EXPECT_EQ(lm->mi_SelectedLevel, 6);
  for (int i = 0; i < 20; ++i) {
    // A slot can be null, so only the roots that exist in this scene are checked, and of those
    // just the selected one may be active.
    if (lm->mg_Levels[i]) {
      EXPECT_EQ(lm->mg_Levels[i]->activeSelf(), i == 6) << i;
    }
  }
  std::string err;
  auto data = LoadLevel(7, err);
  ASSERT_TRUE(data) << err;
  ASSERT_TRUE(TimerHandler::_instance);
  // ride() has already run two frames of 1/60 s, so the clock may be about 0.03 s below the
  // level's time; the tolerance of 0.1 s covers that.
  EXPECT_NEAR(TimerHandler::_instance->TimeInSec, static_cast<float>(data->time), 0.1f);
  EXPECT_TRUE(TimerHandler::_instance->TimerCanRun);
  // The chosen bike (and only it) stands at the level's start, its body at rest there.
  EXPECT_EQ(gm->mg_SelectedBike.get(), gm->mg_Bikes[3].get());
  // Exactly one of the ten bikes may be active, and the BikeControl singleton checked below has to
  // be that one's.
  for (int b = 0; b < 10; ++b) EXPECT_EQ(gm->mg_Bikes[b]->activeSelf(), b == 3) << b;
  EXPECT_EQ(BikeControl::_instance->gameObject(), gm->mg_SelectedBike.get());
  Vector3 at = gm->mg_SelectedBike->transform()->position();
  EXPECT_NEAR(at.x, data->startPosition.x, 0.5f);
  EXPECT_NEAR(at.z, data->startPosition.z, 0.5f);
  EXPECT_LT(BikeControl::_instance->myRigidbody->velocity().magnitude(), 1.0f);
  EXPECT_EQ(BikeCamera::_instance->target.get(), gm->mg_SelectedBike->transform());
  // The collision handler has to hang under the chosen bike, otherwise it would not travel with
  // the ride.
  EXPECT_EQ(handler()->gameObject()->transform()->parent(), gm->mg_SelectedBike->transform());
  EXPECT_EQ(InGameUIHandler::_instance->TargetCP, static_cast<int>(data->rings.size()));
}

// Riding into the first ring for real: the bike's trigger shell meets the ring's gate.
TEST_F(RidingTest, RidingThroughTheFirstRingCountsIt) {
  ride(1);
  ScriptedInput::setAxis("Vertical", 1.0f);
  CheckPointHandler* cp = CheckPointHandler::_instance;
  Transform* ring = cp->mg_NextCheckpoint->transform();
  Transform* bike = BikeControl::_instance->transform();
  // Stops at the first counted ring or after 20 seconds, so a bike that misses the gate ends in a
  // failed check below and not in an endless loop.
  for (int i = 0; i < 60 * 20 && handler()->CheckPoints_Count == 0; ++i) {
    Vector3 to = ring->position() - bike->position();
    // Both angles are measured from +z, and their difference is wrapped to the shorter turn: a
    // ring at -170 degrees and a bike at 170 give -340, which becomes 20. Full steering is reached
    // from 10 degrees on.
    float yaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg - bike->eulerAngles().y;
    while (yaw > 180) yaw -= 360;
    while (yaw < -180) yaw += 360;
    ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
    MainLoop::Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(handler()->CheckPoints_Count, 1);
  // One ring has left the list by now, so the HUD's target must equal the rings still in it plus
  // one.
  EXPECT_EQ(InGameUIHandler::_instance->TargetCP, static_cast<int>(cp->CheckpointList.size()) + 1);
}

TEST_F(RidingTest, LastRingStopsTheRideThenTheCompletePageFollows) {
  ride(2);
  takeAllRings();
  BikeControl* bike = BikeControl::_instance;
  EXPECT_FALSE(bike->activeControl);
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  // The last ring only schedules the win report. Until it has run and the page follows, the state
  // stays GamePlay, so other code cannot tell from the state alone that the ride is over.
  EXPECT_TRUE(bike->IsInvoking(&BikeControl::Call_LCAd));
  MainLoop::RunSeconds(2.3f);
  EXPECT_FALSE(bike->IsInvoking(&BikeControl::Call_LCAd)) << "the win report is due at 2 s";
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay);
  // A hazard now is no fail any more: the ride is over.
  GameObject* hazard = GameObject::Create("Spikes");
  GameObject* trigger = GameObject::Create("LFTrigger", hazard->transform());
  trigger->tag = "LFTrigger";
  handler()->TriggerEntered(trigger);
  // Together with the 2.3 s above this makes 2.7 s after the last ring, by which time the complete
  // page must be up. Had the hazard counted, the state would be Revive.
  MainLoop::RunSeconds(0.4f);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
}

TEST_F(RidingTest, FailTriggersCountOnceUntilTheReviveIsGranted) {
  ride(3);
  // Each call builds a new hazard with its own trigger, so a second entry is ignored because of
  // the handler's state and not because the same object was used twice.
  auto hazard = [] {
    GameObject* h = GameObject::Create("Spikes");
    GameObject* t = GameObject::Create("LFTrigger", h->transform());
    t->tag = "LFTrigger";
    return t;
  };
  handler()->TriggerEntered(hazard());
  GameManager* gm = GameManager::_instance;
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  handler()->TriggerEntered(hazard());
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  gm->Call_ResumeGame();
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
  // Granting the revive sets the clock to 30 s, whatever was left of the level's time, and starts
  // it again.
  EXPECT_NEAR(TimerHandler::_instance->TimeInSec, 30.0f, 1e-3f);
  EXPECT_TRUE(TimerHandler::_instance->TimerCanRun);
  handler()->TriggerEntered(hazard());
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
}

TEST_F(RidingTest, FSceneOpensTheSceneOfTheStoredLevel) {
  for (int level : {12, 13}) {
    // The world is reset so that the second level starts from nothing. That the right scene opened
    // is asserted inside ride(), by name.
    World::Reset();
    ride(level);
    EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, level - 1);
  }
}

// A level from the other riding scene, opened by hand, plays that scene's first level.
TEST_F(RidingTest, LevelOfTheOtherSceneFallsBackToThisScenesFirst) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 4);  // a snow level
  ASSERT_TRUE(SceneManager::LoadScene("Forest"));
  MainLoop::Frame(0.0f);
  MainLoop::Frame(1.0f / 60.0f);
  ASSERT_TRUE(LevelManager::_instance);
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 0);
  EXPECT_TRUE(LevelManager::_instance->mg_Levels[0]->activeSelf());
  // The level played instead has its rings, due in the file's order.
  std::string err;
  auto data = LoadLevel(1, err);
  ASSERT_TRUE(data) << err;
  CheckPointHandler* cp = CheckPointHandler::_instance;
  // The checkpoint handler must sit on the root of the level that is played, not on one belonging
  // to the stored level 4. Checking both the first and the last ring also covers their order.
  ASSERT_EQ(cp->gameObject(), LevelManager::_instance->mg_Levels[0].get());
  ASSERT_EQ(cp->CheckpointList.size(), data->rings.size());
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), cp->CheckpointList.front().get());
  EXPECT_LT((cp->CheckpointList.back()->transform()->position() - data->rings.back().position)
                .magnitude(),
            1e-4f);
}

// Every level root of the scene holds its level once it is woken, however it is woken.
TEST_F(RidingTest, ALevelRootWokenByHandHoldsItsLevel) {
  ride(7);
  // Index 7 is level 8, whose root is asleep while level 7 is being played.
  GameObject* root = LevelManager::_instance->mg_Levels[7].get();
  ASSERT_TRUE(root);
  // No frame is run after this call, so rings, coins, props and the start must all be in place by
  // the time SetActive returns.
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
  // The start has to be the last child of the root and the very transform that mt_BikePos holds
  // for this level.
  Transform* start = root->transform()->GetChild(root->transform()->childCount() - 1);
  EXPECT_EQ(start, GameManager::_instance->mt_BikePos[7]);
  EXPECT_EQ(start->gameObject()->name, "BikeStart");
}

}  // namespace rr::testing

namespace rr::testing {

TEST_F(RidingTest, DummyStartsTheLevelThroughTheLoadingSceneAndFScene) {
  RegisterLoadingScene();
  // SelectLevel takes the level as it is stored, counted from 1, so 5 ends up as index 4 below.
  GameObject::Create("Button")->AddComponent<Dummy>()->SelectLevel(5);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level), 5);
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  EXPECT_EQ(LoadingManager::SceneName, "F_Scene");
  // Three seconds of small steps let the loading scene finish and F_Scene hand over to the level's
  // own scene, each of which needs frames of its own.
  MainLoop::RunSeconds(3.0f, 1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Snow");
  ASSERT_TRUE(LevelManager::_instance);
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 4);
}

TEST_F(RidingTest, LevelEditorShowsTheLevelFromAboveWithItsFile) {
  StartLevelEditor(8);
  MainLoop::Frame(0.0f);
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Forest");
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 7);
  PointsCreator* pc = FindObjectOfType<PointsCreator>();
  ASSERT_TRUE(pc);
  // The editor is pointed at the level's own file, so a SaveRings call here would overwrite the
  // shipped level; this test only reads the path.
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
    // 90 frames are 1.5 s for the tween to finish. Rectangles measured while the page still moves
    // would say nothing about its final layout.
    MainLoop::RunFrames(90, 1.0f / 60.0f);
    Transform* card = page->Find("Card");
    ASSERT_TRUE(card);
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (int i = 0; i < card->childCount(); ++i) {
      GameObject* child = card->GetChild(i)->gameObject();
      const std::string& n = child->name;
      // Keeps the active children whose name starts with "Btn_" or contains "Row"; rfind with
      // position 0 tests for the prefix only. Other children, such as a background, may lie under
      // the parts and are left out.
      if (!child->activeSelf() || (n.rfind("Btn_", 0) != 0 && n.find("Row") == std::string::npos))
        continue;
      parts.push_back({n, child->GetComponent<engine::RectTransform>()->screenRect()});
    }
    // With fewer than two parts the loop below would compare nothing and pass without a check.
    EXPECT_GE(parts.size(), 2u);
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
            << parts[i].first << " overlaps " << parts[j].first;
    // The page is closed and given a second to leave before the next one opens, so that two pages
    // are not shown at once.
    anim->Call_TweenOut();
    MainLoop::RunFrames(60, 1.0f / 60.0f);
  }
}

// The first completed ride is the best: its time and stars are kept, the complete page
// shows it, and the next ride's ghost follows its poses exactly, step for step.
TEST_F(RidingTest, BestRideIsKeptAndItsGhostReplaysItStepForStep) {
  ride(1);
  ScriptedInput::setAxis("Vertical", 1.0f);
  MainLoop::RunSeconds(3.0f);
  // The rings are taken by hand at 3 s, which fixes the ride time the test expects. The further 3
  // s are needed because the complete page follows with a delay of more than 2 s.
  takeAllRings();
  MainLoop::RunSeconds(3.0f);
  ASSERT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
  TimeTrial* trial = TimeTrial::_instance;
  ASSERT_TRUE(trial);
  EXPECT_TRUE(trial->finished);
  EXPECT_TRUE(trial->newBest);
  EXPECT_NEAR(trial->rideTime, 3.0f, 0.1f);
  EXPECT_FLOAT_EQ(BestTimes::Best(1), trial->rideTime);
  EXPECT_EQ(BestTimes::Stars(1), 3);
  Transform* card = GameObject::Find("HUD")->transform()->Find("LevelCompletePage/Card");
  EXPECT_EQ(card->Find("TimeRow/Value")->gameObject()->GetComponent<engine::Text>()->text,
            BestTimes::Format(trial->rideTime));
  EXPECT_TRUE(card->Find("TimeRow/NewBest")->gameObject()->activeSelf());

  GhostRecording best;
  ASSERT_TRUE(best.Load(GhostRecording::FileFor(1, 0)));
  // One pose is recorded for each step of the ride, which is what lets the replay go by step
  // number and not by time.
  ASSERT_EQ(static_cast<int>(best.poses.size()), trial->steps);

  ScriptedInput::releaseAll();
  // Neither the world nor the preferences are reset here, since this ride is meant to find the
  // best result of the one before.
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost && ghost->mg_Ghost);
  // The argument true takes in inactive children too. A collider on the ghost could push the
  // player or set off rings and triggers.
  EXPECT_TRUE(ghost->mg_Ghost->GetComponentsInChildren<engine::Collider>(true).empty());
  int checked = 0;
  for (int f = 0; f < 120; ++f) {
    MainLoop::Frame(1.0f / 60.0f);
    // At step 0 no pose has been applied yet. After step n the ghost stands at poses[n - 1], and
    // 120 frames stay well within the 3 s that were recorded.
    if (ghost->step == 0) continue;
    const GhostRecording::Pose& want = best.poses[static_cast<size_t>(ghost->step - 1)];
    Vector3 at = ghost->mg_Ghost->transform()->position();
    // The coordinates are compared for equality without a tolerance, because the replay must set
    // the recorded position and not blend between poses.
    ASSERT_TRUE(at.x == want.position.x && at.y == want.position.y && at.z == want.position.z)
        << "step " << ghost->step;
    ++checked;
  }
  // Makes sure that the step 0 skip above did not leave most of the 120 frames unchecked.
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(ghost->mg_Ghost->activeSelf());
}

// Against the ghost of a ride that stopped on the way, a player who sets off a second
// late is behind ("+"), and passes it while it stands ("−"); the tag stands over the ghost. Where
// the two would overlap, the drawn ghost stands aside, while the ghost itself keeps to
// the recorded line.
TEST_F(RidingTest, TheGhostsTagTellsTheGapAndItsLookStandsAsideFromThePlayer) {
  // Steers toward the ring that is due and runs one frame. With no ring left the last steering
  // value stays in force. The throttle is left to the caller, who changes it between the parts of
  // the test.
  auto rideFrame = [] {
    Transform* bike = BikeControl::_instance->transform();
    if (GameObject* next = CheckPointHandler::_instance->mg_NextCheckpoint.get()) {
      Vector3 to = next->transform()->position() - bike->position();
      float yaw = Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
      ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
    }
    MainLoop::Frame(1.0f / 60.0f);
  };
  ride(1);
  for (int f = 0; f < 60 * 8; ++f) {
    // The recorded ride goes for 2 s, stands with Space held until 5 s and then rides on to 8 s.
    // This halt of up to 3 s is what gives the second ride its chance to pass.
    bool stop = f >= 120 && f < 300;
    ScriptedInput::setAxis("Vertical", stop ? 0.0f : 1.0f);
    if (f == 120) ScriptedInput::holdKey(KeyCode::Space);
    if (f == 300) ScriptedInput::releaseKey(KeyCode::Space);
    rideFrame();
  }
  takeAllRings();
  MainLoop::RunSeconds(3.0f);
  ASSERT_TRUE(TimeTrial::_instance->newBest);

  ScriptedInput::releaseAll();
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost && ghost->mt_Look && ghost->mt_Label && ghost->Text_Gap);
  Transform* player = BikeControl::_instance->transform();
  int apart = 0;
  // One second without throttle: the ghost sets off as recorded while the player stays, which
  // produces the gap of about +1 s expected below.
  for (int f = 0; f < 60; ++f) {
    rideFrame();
    // The index step - 1 needs at least one step done, so frames in which the ghost is not shown
    // are skipped.
    if (!ghost->mg_Ghost->activeSelf()) continue;
    Vector3 root = ghost->mg_Ghost->transform()->position();
    const GhostRecording::Pose& want = ghost->recording.poses[static_cast<size_t>(ghost->step - 1)];
    // mg_Ghost carries the recorded position and mt_Look the drawn figure. The first must hold to
    // the recording even while the second is moved aside.
    ASSERT_LT((root - want.position).magnitude(), 1e-5f) << "frame " << f;
    Vector3 off = ghost->mt_Look->position() - player->position();
    // Measured on the ground alone, so a difference in height cannot pass for distance. 1.5 m or
    // more counts as standing aside.
    if (Vector3(off.x, 0, off.z).magnitude() >= 1.5f) ++apart;
  }
  EXPECT_GT(apart, 30) << "the look stood aside while the ghost set off beside the player";
  ASSERT_TRUE(ghost->mt_Label->gameObject()->activeInHierarchy());
  const std::string behind = ghost->Text_Gap->text;
  EXPECT_EQ(behind.rfind("GHOST +", 0), 0u) << behind;
  // "GHOST +" is 7 characters long, so the number starts at index 7; stof stops by itself at
  // whatever follows it.
  EXPECT_NEAR(std::stof(behind.substr(7)), 1.0f, 0.15f) << behind;

  // The tag's bottom centre sits over the drawn ghost, on the screen.
  Vector3 head = Camera::main()->WorldToScreenPoint(ghost->mt_Look->TransformPoint({0, 2.25f, 0}));
  engine::Rect tag = ghost->mt_Label->screenRect();
  EXPECT_NEAR(tag.center().x, head.x, 2.0f);
  EXPECT_NEAR(tag.y, head.y, 2.0f);

  ScriptedInput::setAxis("Vertical", 1.0f);
  std::string ahead;  // the ghost stops a while later
  // Ends when the player is clearly ahead, when the ghost is hidden, or after 7 s. If the player
  // does not get past, the text stays empty and the check after the loop fails.
  for (int f = 0; f < 60 * 7 && ghost->mg_Ghost->activeSelf(); ++f) {
    rideFrame();
    // The gap must pass -0.3 s so that a value near zero is not taken for a lead, and the tag must
    // be visible, as its text is what is being tested.
    if (ghost->gap < -0.3f && ghost->mt_Label->gameObject()->activeInHierarchy()) {
      ahead = ghost->Text_Gap->text;
      break;
    }
  }
  // The sign is the real minus character U+2212 and not the hyphen, so a tag written with a plain
  // "-" would not match.
  EXPECT_EQ(ahead.rfind("GHOST \u2212", 0), 0u) << "passed at full throttle: " << ahead;
}

// A damaged ghost file is passed over: the ride goes on without a ghost.
TEST_F(RidingTest, ADamagedGhostFileIsIgnored) {
  std::filesystem::path file = GhostRecording::FileFor(1, 0);
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
  // before ride() looks for the file. It has to be the file for level 1 and bike 0, the ride that
  // follows.
  std::ofstream(file, std::ios::binary) << "RRGHOST garbage";
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->recording.poses.empty());
  MainLoop::RunSeconds(1.0f);
  EXPECT_FALSE(ghost->mg_Ghost->activeSelf());
}

// The software renderer holds 60 frames a second up to about 20,000 lit triangles: a ride
// through the forest or the snow, roadside and all, stays within that in every frame, as
// the renderer itself counts what it draws.
TEST_F(RidingTest, ARideDrawsWithinTheTriangleBudget) {
  // The triangle count comes from the draw list, which a run without a window fills only while
  // this flag is set.
  Renderer::instance().buildWhenHeadless = true;
  for (int level : {3, 10, 19, 17}) {
    SCOPED_TRACE("level " + std::to_string(level));
    World::Reset();
    ScriptedInput::releaseAll();
    ride(level);
    ScriptedInput::setAxis("Vertical", 1.0f);
    Transform* bike = BikeControl::_instance->transform();
    int most = 0, frames = 0;
    // Rides until no ring is due any more or 20 seconds have passed, steering from ring to ring so
    // that the camera sees the whole course.
    for (int f = 0; f < 60 * 20 && CheckPointHandler::_instance->mg_NextCheckpoint; ++f) {
      Vector3 to = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position() -
                   bike->position();
      float yaw = Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
      ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
      MainLoop::Frame(1.0f / 60.0f);
      // The highest count of the ride is kept, not the average, so one heavy frame is enough to
      // fail.
      most = std::max(most, Renderer::instance().lastDrawList().stats.triangles);
      ++frames;
    }
    // More than 600 frames means at least ten seconds of riding; a ride that ended early would
    // have shown too little of the level to prove the budget.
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
    // The line starts at the bike's start position and then visits the rings in the order they are
    // due. It is read before any ring is taken, as the list shrinks during a ride.
    std::vector<Vector3> route{
        GameManager::_instance->mt_BikePos[static_cast<size_t>(level - 1)]->position()};
    for (GameObject* ring : CheckPointHandler::_instance->CheckpointList)
      route.push_back(ring->transform()->position());
    // Distance on the ground from a point to the nearest stretch of the route. For a stretch from
    // (0, 0) to (10, 0) and the point (4, 3), t is 0.4 and the distance 3; beyond an end, t is
    // clamped and the end itself counts. The lower bound of 1e-6 avoids a division by zero when
    // two points coincide.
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
      // The name of a child tells what it holds: "Track", "Undergrowth", and anything else is held
      // to the rule for trees. A new kind of roadside object is therefore measured against the 10
      // m limit unless it gets a branch here.
      Transform* cell = roadside->GetChild(i);
      const std::string& kind = cell->gameObject()->name;
      const Mesh& m = *cell->gameObject()->GetComponent<engine::MeshRenderer>()->mesh;
      for (Vector3 v : m.vertices()) {
        // Mesh vertices are in the cell's own space and have to be brought into the world before
        // they can be compared with the route.
        Vector3 at = cell->TransformPoint(v);
        if (kind == "Track") {
          track.push_back(at);
          ASSERT_LT(offLine(at), riding::kTrackHalfWidth + 0.05f);
        } else if (kind == "Undergrowth") {
          // Flat patches of the ground may come up to the track; what stands up may not.
          if (at.y > 0.05f) ASSERT_GT(offLine(at), riding::kClearLine - 1.0f);
        } else {
          ASSERT_GT(offLine(at), 10.0f) << kind;
          // Counts vertices and not whole trees, so the 10,000 below is a number of vertices too.
          ++trees;
        }
      }
    }
    EXPECT_GT(trees, 10000u) << "a roadside worth the name";
    for (size_t k = 0; k + 1 < route.size(); ++k) {
      Vector3 a{route[k].x, 0, route[k].z}, b{route[k + 1].x, 0, route[k + 1].z};
      // t runs from 0 to 1 in steps worth 5 m: a stretch of 50 m is sampled ten times. One shorter
      // than 5 m gets a step of 1 and is sampled at its start only.
      for (float t = 0; t < 1.0f; t += 5.0f / std::max(5.0f, (b - a).magnitude())) {
        Vector3 p = a + (b - a) * t;
        float nearest = 1e9f;
        for (Vector3 v : track)
          nearest = std::min(nearest, Vector3(v.x - p.x, 0, v.z - p.z).magnitude());
        // The distance is taken to the nearest track vertex, not to its surface, so besides gaps
        // in the track this also fails if the mesh has its vertices too far apart. The extra metre
        // leaves room for their spacing.
        ASSERT_LT(nearest, riding::kTrackHalfWidth + 1.0f) << "segment " << k << " at " << t;
      }
    }
    EXPECT_TRUE(roadside->gameObject()->GetComponentsInChildren<engine::Collider>(true).empty());
  }
}

}  // namespace rr::testing
