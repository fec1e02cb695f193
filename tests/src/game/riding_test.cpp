/*
 * Plays levels of the riding scenes with scripted axes, keys and pointer input, then checks what
 * the ride did to rings, clock, hazards, saved best time and ghost. Most tests open a level
 * through the fixture's ride() and then read the managers through their _instance pointers, which
 * refer to the scene loaded last. Level numbers count from 1 in preferences and level files but
 * from 0 in the scene's arrays, so level 7 is index 6. Held input outlives a ride, so a test that
 * rides twice releases it before the second one.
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
#include "src/game/best_times.h"
#include "src/game/dummy.h"
#include "src/game/ghost_rider.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/time_trial.h"
#include "src/game/timer_handler.h"
#include "src/menus/loading_manager.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/riding_scene.h"
#include "tests/src/game/riding_fixture.h"

using namespace engine;

namespace rr::testing {

TEST_F(RidingTest, TheArrowPointsAtTheRingThatIsDue) {
  ride(2);
  GameObject* arrow = BikeControl::_instance->mg_NavigateArrow;
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->activeInHierarchy());
  MainLoop::RunFrames(3, 1.0f / 60.0f);
  Transform* a = arrow->transform();
  Vector3 ring = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position();
  // Height is dropped from the direction to the ring, so the arrow is asked for its heading. Both
  // vectors have length 1, and a dot product above 0.99 leaves about 8 degrees between them; an
  // arrow tilted up or down would use up the same margin.
  Vector3 flat{ring.x - a->position().x, 0.0f, ring.z - a->position().z};
  EXPECT_GT(Vector3::Dot(a->forward(), flat.normalized()), 0.99f);
}

namespace {

// Everything the scene lets a reader see, one line per object in hierarchy order: where
// it is, what it shows and sounds, how its body and effects stand. Floats as their bits,
// so any difference counts.
class SceneState {
 public:
  // Walks the active scene first and the persistent one second. The fixed order lets two reads be
  // compared line by line, index against index, as long as both hierarchies hold the same objects.
  static std::vector<std::string> Read() {
    SceneState s;
    World& w = World::get();
    for (Scene* scene : {w.activeScene(), w.persistentScene()})
      for (GameObject* root : scene->GetRootGameObjects()) s.walk(root->transform(), "");
    return s.lines_;
  }

 private:
  // Builds one object's line in the shared line_ buffer and stores it before going down to the
  // children, because each child starts the buffer anew. Inactive objects are walked too; "off"
  // tells of the object's own switch, not of a parent's.
  void walk(Transform* t, const std::string& parent) {
    GameObject* go = t->gameObject();
    const std::string path = parent + "/" + go->name;
    line_ = path + (go->activeSelf() ? " on" : " off");
    // Local values keep a difference where it arises: a moved parent changes its own line and not
    // the lines of its children.
    put(t->localPosition()), put(t->localRotation()), put(t->localScale());
    for (const auto& c : go->components()) {
      Component* k = c.get();
      // The casts form a chain, so a component is read by the first type that matches it. Text and
      // Image are tested inside the Graphic branch, which writes their colour and tint first and
      // then what is special to them.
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
        // The count goes through the float overload as well. Floats hold whole numbers exactly up
        // to 16,777,216, so below that a difference of a single particle still shows.
        put(ps->time()), put(static_cast<float>(ps->particleCount()));
        put(ps->emission.rateOverTime);
      } else if (auto* rb = dynamic_cast<Rigidbody*>(k)) {
        put(rb->velocity());
      }
    }
    lines_.push_back(line_);
    for (Transform* ch : t->children()) walk(ch, path);
  }
  // Appends a space and the eight hex digits of the float's bits, so 1.0f becomes " 3f800000".
  // memcpy is the well-defined way to view those bits as an integer. This is stricter than ==,
  // since 0.0f and -0.0f come out different, and unlike == it finds two identical NaNs equal. The
  // text takes ten bytes with its terminating zero, which fits the buffer.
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
  // The line being built: walk() starts it for each object and the put() overloads append to it.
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
  // Finds the first button of that name that a pointer can reach at this moment, so a covered or
  // hidden namesake is passed over. When there is none, ADD_FAILURE marks the test as failed
  // without leaving it, and the ride goes on with a default point.
  auto centreOf = [](const char* name) {
    for (Button* b : FindObjectsOfType<Button>())
      if (b->gameObject()->name == name && b->ReachableByPointer())
        return b->gameObject()->GetComponent<RectTransform>()->screenCenter();
    ADD_FAILURE() << "no pressable " << name;
    return Vector2();
  };
  // Eight seconds at 60 frames per second, which leaves 80 frames after the last scripted key at
  // frame 400.
  constexpr int kFrames = 480;
  std::vector<std::vector<std::string>> built;
  // The ride with frames built has to come first: it fills the record that the second ride is
  // compared with.
  for (bool build : {true, false}) {
    SCOPED_TRACE(build ? "frames built" : "no frames built");
    // Preferences, held input and the random sequence are set back by hand before each ride.
    // Anything carried over from the first ride could make the second differ for a reason that has
    // nothing to do with building frames.
    World::Reset();
    PlayerPrefs::DeleteAll();
    ScriptedInput::releaseAll();
    Random::InitState(7);
    Renderer::instance().buildWhenHeadless = build;
    ride(2);
    ScriptedInput::setAxis("Vertical", 1.0f);
    Transform* bike = BikeControl::_instance->transform();
    for (int f = 0; f < kFrames; ++f) {
      // When no ring is due, steering is skipped and the Horizontal axis keeps its last value.
      if (CheckPointHandler::_instance->mg_NextCheckpoint) {
        Vector3 to = CheckPointHandler::_instance->mg_NextCheckpoint->transform()->position() -
                     bike->position();
        // atan2 with x before z gives the heading measured from the z axis, matching the bike's
        // yaw. DeltaAngle takes the short way round, so going from 350 to 10 degrees gives 20 and
        // not -340. Ten degrees off or more means full steering: 5 degrees gives 0.5, 20 is
        // clamped to 1.
        float yaw =
            Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
      }
      // Input is tied to frame numbers, so both rides receive it at the same point. Shift is held
      // for 120 frames, and 70 frames pass between the pause tap and the resume tap. Buttons are
      // looked up in the frame that needs them, because which ones can be reached changes during
      // the ride.
      if (f == 30) ScriptedInput::holdKey(KeyCode::LeftShift);
      if (f == 150) ScriptedInput::releaseKey(KeyCode::LeftShift);
      if (f == 90) ScriptedInput::pressKey(KeyCode::B);
      if (f == 200) ScriptedInput::pointerMove(centreOf("Btn_Sound"));
      if (f == 230) ScriptedInput::tap(centreOf("Btn_Pause"));
      if (f == 300) ScriptedInput::tap(centreOf("Btn_Resume"));
      if (f == 330 || f == 400) ScriptedInput::pressKey(KeyCode::C);
      MainLoop::Frame(1.0f / 60.0f);
      std::vector<std::string> now = SceneState::Read();
      if (build) {
        built.push_back(std::move(now));
        continue;
      }
      // The first ride stored one entry per frame, so the frame number is the index.
      const std::vector<std::string>& was = built[static_cast<size_t>(f)];
      // The sizes are compared first because the loop below indexes both lists. ASSERT ends the
      // test at the first difference, where the cause is nearest; later frames would mostly repeat
      // it.
      ASSERT_EQ(now.size(), was.size()) << "frame " << f;
      for (size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], was[i]) << "frame " << f;
    }
    // Two rides that went nowhere would also read the same, so the test demands that a ring and a
    // coin were really taken.
    EXPECT_GT(CollisionHandler::_instance->CheckPoints_Count, 0) << "the ride reached a ring";
    EXPECT_GT(InGameUIHandler::_instance->_iCoinCollectedCount, 0) << "and took coins";
  }
}

TEST_F(RidingTest, LevelSevenOpensItsRootTimeStartAndBike) {
  ride(7, 3);
  LevelManager* lm = LevelManager::_instance;
  GameManager* gm = GameManager::_instance;
  EXPECT_EQ(lm->mi_SelectedLevel, 6);
  for (int i = 0; i < 20; ++i) {
    // The array has 20 slots; those left empty in this scene are skipped.
    if (lm->mg_Levels[i]) {
      EXPECT_EQ(lm->mg_Levels[i]->activeSelf(), i == 6) << i;
    }
  }
  std::string err;
  // The level file is read again to supply the expected time, start and ring count, so the checks
  // follow the level's data instead of numbers copied here.
  auto data = LoadLevel(7, err);
  ASSERT_TRUE(data) << err;
  ASSERT_TRUE(TimerHandler::_instance);
  // The clock is already running when ride() returns, so a little may be gone from it. The margin
  // of 0.1 s equals six frames at 60 per second.
  EXPECT_NEAR(TimerHandler::_instance->TimeInSec, static_cast<float>(data->time), 0.1f);
  EXPECT_TRUE(TimerHandler::_instance->TimerCanRun);
  // The chosen bike (and only it) stands at the level's start, its body at rest there.
  EXPECT_EQ(gm->mg_SelectedBike.get(), gm->mg_Bikes[3].get());
  for (int b = 0; b < 10; ++b) EXPECT_EQ(gm->mg_Bikes[b]->activeSelf(), b == 3) << b;
  EXPECT_EQ(BikeControl::_instance->gameObject(), gm->mg_SelectedBike.get());
  Vector3 at = gm->mg_SelectedBike->transform()->position();
  EXPECT_NEAR(at.x, data->startPosition.x, 0.5f);
  EXPECT_NEAR(at.z, data->startPosition.z, 0.5f);
  EXPECT_LT(BikeControl::_instance->myRigidbody->velocity().magnitude(), 1.0f);
  EXPECT_EQ(BikeCamera::_instance->target.get(), gm->mg_SelectedBike->transform());
  EXPECT_EQ(handler()->gameObject()->transform()->parent(), gm->mg_SelectedBike->transform());
  EXPECT_EQ(InGameUIHandler::_instance->TargetCP, static_cast<int>(data->rings.size()));
}

// Riding into the first ring for real: the bike's trigger shell meets the ring's gate.
TEST_F(RidingTest, RidingThroughTheFirstRingCountsIt) {
  ride(1);
  ScriptedInput::setAxis("Vertical", 1.0f);
  CheckPointHandler* cp = CheckPointHandler::_instance;
  // Taken once before the loop, because mg_NextCheckpoint moves on as soon as this ring counts.
  Transform* ring = cp->mg_NextCheckpoint->transform();
  Transform* bike = BikeControl::_instance->transform();
  // Ends as soon as a ring counts, and after 1200 frames, or 20 s, at the latest, so a bike that
  // misses the ring fails the test instead of hanging it.
  for (int i = 0; i < 60 * 20 && handler()->CheckPoints_Count == 0; ++i) {
    Vector3 to = ring->position() - bike->position();
    // The difference of two headings can fall outside -180 to 180, and the loops below bring it
    // back by full turns. With the ring at 10 degrees and the bike at 350 it is -340, which
    // becomes 20, the short way round.
    float yaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg - bike->eulerAngles().y;
    while (yaw > 180) yaw -= 360;
    while (yaw < -180) yaw += 360;
    ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
    MainLoop::Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(handler()->CheckPoints_Count, 1);
  // The ring just taken has left CheckpointList, so the level's total is what remains plus one.
  EXPECT_EQ(InGameUIHandler::_instance->TargetCP, static_cast<int>(cp->CheckpointList.size()) + 1);
}

TEST_F(RidingTest, LastRingStopsTheRideThenTheCompletePageFollows) {
  ride(3);
  // The finish shows at once in three places: the bike takes no more control, the clock stands
  // still, and the win report is waiting as a delayed call.
  TakeAllRings();
  BikeControl* bike = BikeControl::_instance;
  EXPECT_FALSE(bike->activeControl);
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  EXPECT_TRUE(bike->IsInvoking(&BikeControl::Call_LCAd));
  // The finish comes in two stages. By 2.3 s the delayed call has run, yet the state is still
  // GamePlay; the complete page follows within the next 0.4 s. The hazard below is met in that
  // gap.
  MainLoop::RunSeconds(2.3f);
  EXPECT_FALSE(bike->IsInvoking(&BikeControl::Call_LCAd)) << "the win report is due at 2 s";
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay);
  // A hazard now is no fail any more: the ride is over.
  SetBikeOn(HazardTrigger(0));
  EXPECT_TRUE(handler()->_bTriggered) << "the hazard was met";
  MainLoop::RunSeconds(0.4f);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
}

// The hazards count again once the revive is granted: HudSceneTest watches its video.
TEST_F(RidingTest, FailTriggersCountOnceWhileTheReviveIsOffered) {
  ride(4);  // two hazards
  GameObject* second = HazardTrigger(1);
  SetBikeOn(HazardTrigger(0));
  GameManager* gm = GameManager::_instance;
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  // The Ref is asked after the wait whether the object still exists, which a raw pointer could not
  // tell.
  Ref<GameObject> secondHazard(second->transform()->parent()->gameObject());
  SetBikeOn(second);
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  // The hazard's survival is the evidence that its hit did not count, so it is read after a wait
  // in which a delayed removal would show.
  MainLoop::RunSeconds(1.1f);
  EXPECT_TRUE(secondHazard) << "the second hazard did not count";
}

// A level from the other riding scene, opened by hand, plays that scene's first level.
TEST_F(RidingTest, LevelOfTheOtherSceneFallsBackToThisScenesFirst) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 4);  // a snow level
  ASSERT_TRUE(SceneManager::LoadScene("Forest"));
  // The first frame has zero length, which lets the scene come up without game time passing; the
  // second advances it by one normal step.
  MainLoop::Frame(0.0f);
  MainLoop::Frame(1.0f / 60.0f);
  ASSERT_TRUE(LevelManager::_instance);
  // Level 4 would be index 3, which this scene does not play, so the selection falls back to index
  // 0.
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 0);
  EXPECT_TRUE(LevelManager::_instance->mg_Levels[0]->activeSelf());
  // The level played instead has its rings, due in the file's order.
  std::string err;
  auto data = LoadLevel(1, err);
  ASSERT_TRUE(data) << err;
  CheckPointHandler* cp = CheckPointHandler::_instance;
  ASSERT_EQ(cp->gameObject(), LevelManager::_instance->mg_Levels[0].get());
  ASSERT_EQ(cp->CheckpointList.size(), data->rings.size());
  // Both ends of the list are checked: the first ring is the one due, and the last stands where
  // the file's last ring does. A reversed list would fail here even though its size is right.
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), cp->CheckpointList.front().get());
  EXPECT_LT((cp->CheckpointList.back()->transform()->position() - data->rings.back().position)
                .magnitude(),
            1e-4f);
}

}  // namespace rr::testing

namespace rr::testing {

TEST_F(RidingTest, DummyStartsTheLevelThroughTheLoadingSceneAndFScene) {
  // SelectLevel leads through the loading scene, so that scene has to be registered before the
  // call.
  RegisterLoadingScene();
  GameObject::Create("Button")->AddComponent<Dummy>()->SelectLevel(5);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level), 5);
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  // The name handed to the loading screen differs from the scene that ends up active: for level 5,
  // F_Scene leads to Snow, where the level is index 4.
  EXPECT_EQ(LoadingManager::SceneName, "F_Scene");
  MainLoop::RunSeconds(3.0f, 1.0f / 60.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Snow");
  ASSERT_TRUE(LevelManager::_instance);
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 4);
}

// The first completed ride is the best: its time and stars are kept, the complete page
// shows it, and the next ride's ghost follows its poses exactly, step for step.
TEST_F(RidingTest, BestRideIsKeptAndItsGhostReplaysItStepForStep) {
  ride(1);
  // Measured from outside the trial, after ride() has already run, so it can differ from the
  // trial's own time by a few steps; hence the 0.05 s margin further down.
  const float start = Time::fixedTime;
  ScriptedInput::setAxis("Vertical", 1.0f);
  MainLoop::RunSeconds(3.0f);
  TakeAllRings();
  // Read before the wait that follows, because the ride's time ends with the last ring and not
  // with the complete page.
  const float ridden = Time::fixedTime - start;
  MainLoop::RunSeconds(3.0f);
  ASSERT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
  TimeTrial* trial = TimeTrial::_instance;
  ASSERT_TRUE(trial);
  EXPECT_TRUE(trial->finished);
  EXPECT_TRUE(trial->newBest);
  EXPECT_NEAR(trial->rideTime, ridden, 0.05f);
  EXPECT_FLOAT_EQ(BestTimes::Best(1), trial->rideTime);
  EXPECT_EQ(BestTimes::Stars(1), 3);
  Transform* card = GameObject::Find("HUD")->transform()->Find("LevelCompletePage/Card");
  EXPECT_EQ(card->Find("TimeRow/Value")->gameObject()->GetComponent<engine::Text>()->text,
            BestTimes::Format(trial->rideTime));
  EXPECT_TRUE(card->Find("TimeRow/NewBest")->gameObject()->activeSelf());

  GhostRecording best;
  ASSERT_TRUE(best.Load(GhostRecording::FileFor(1, 0)));
  // The recording holds one pose per step the trial counted, so a step number can be turned into
  // an index below.
  ASSERT_EQ(static_cast<int>(best.poses.size()), trial->steps);

  // The throttle is still held from the first ride and would carry over into the second.
  ScriptedInput::releaseAll();
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost && ghost->mg_Ghost);
  // Passing true takes in inactive children as well. A collider anywhere on the ghost could push
  // the player's bike or set off triggers.
  EXPECT_TRUE(ghost->mg_Ghost->GetComponentsInChildren<engine::Collider>(true).empty());
  int checked = 0;
  for (int f = 0; f < 120; ++f) {
    MainLoop::Frame(1.0f / 60.0f);
    // Step 0 means no pose has been shown yet. After that the ghost stands at pose step - 1, so
    // step 1 shows poses[0].
    if (ghost->step == 0) continue;
    const GhostRecording::Pose& want = best.poses[static_cast<size_t>(ghost->step - 1)];
    Vector3 at = ghost->mg_Ghost->transform()->position();
    // Exact comparison is meant here: the ghost takes over recorded positions, so no rounding
    // margin is needed.
    ASSERT_TRUE(at.x == want.position.x && at.y == want.position.y && at.z == want.position.z)
        << "step " << ghost->step;
    ++checked;
  }
  // Guards against a loop that skipped its frames: more than 100 of the 120 must have been
  // compared.
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(ghost->mg_Ghost->activeSelf());
}

// Against the ghost of a ride that stopped on the way, a player who sets off a second
// late is behind ("+"), and passes it while it stands ("−"); the tag stands over the ghost. Where
// the two would overlap, the drawn ghost stands aside, while the ghost itself keeps to
// the recorded line.
TEST_F(RidingTest, TheGhostsTagTellsTheGapAndItsLookStandsAsideFromThePlayer) {
  // Steers towards the ring that is due and runs one frame, leaving the throttle to the caller.
  // The bike and rings are looked up on every call because the lambda serves two rides, and the
  // second has its own objects.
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
    // The recorded ride has no throttle from second 2 to second 5, with Space held over the same
    // 180 frames. That standstill gives the later ride a place to pass the ghost.
    bool stop = f >= 120 && f < 300;
    ScriptedInput::setAxis("Vertical", stop ? 0.0f : 1.0f);
    if (f == 120) ScriptedInput::holdKey(KeyCode::Space);
    if (f == 300) ScriptedInput::releaseKey(KeyCode::Space);
    rideFrame();
  }
  TakeAllRings();
  MainLoop::RunSeconds(3.0f);
  // The ghost of the next ride comes from the best ride, so going on makes sense only if this one
  // was kept.
  ASSERT_TRUE(TimeTrial::_instance->newBest);

  ScriptedInput::releaseAll();
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost && ghost->mt_Look && ghost->mt_Label && ghost->Text_Gap);
  Transform* player = BikeControl::_instance->transform();
  int apart = 0;
  // For 60 frames the player gives no throttle while the ghost sets off. mg_Ghost carries the
  // recorded pose and mt_Look the drawn bike, which may be shifted; the loop holds the first to
  // the recording and counts the frames in which the second is at least 1.5 away, height left
  // aside.
  for (int f = 0; f < 60; ++f) {
    rideFrame();
    if (!ghost->mg_Ghost->activeSelf()) continue;
    Vector3 root = ghost->mg_Ghost->transform()->position();
    const GhostRecording::Pose& want = ghost->recording.poses[static_cast<size_t>(ghost->step - 1)];
    ASSERT_LT((root - want.position).magnitude(), 1e-5f) << "frame " << f;
    Vector3 off = ghost->mt_Look->position() - player->position();
    if (Vector3(off.x, 0, off.z).magnitude() >= 1.5f) ++apart;
  }
  EXPECT_GT(apart, 30) << "the look stood aside while the ghost set off beside the player";
  ASSERT_TRUE(ghost->mt_Label->gameObject()->activeInHierarchy());
  const std::string behind = ghost->Text_Gap->text;
  // rfind with position 0 can match only at the start of the text, so it gives 0 or npos. The
  // prefix is seven characters long, and what follows it is the number: "GHOST +1.02" reads as
  // 1.02. About 1 s is expected, since the player stood for 60 frames.
  EXPECT_EQ(behind.rfind("GHOST +", 0), 0u) << behind;
  EXPECT_NEAR(std::stof(behind.substr(7)), 1.0f, 0.15f) << behind;

  // The tag's bottom centre sits over the drawn ghost, on the screen.
  Vector3 head = Camera::main()->WorldToScreenPoint(ghost->mt_Look->TransformPoint({0, 2.25f, 0}));
  engine::Rect tag = ghost->mt_Label->screenRect();
  // The rect's y is its lower edge. The point 2.25 up is taken in the look's own space, so it
  // moves along when the look stands aside.
  EXPECT_NEAR(tag.center().x, head.x, 2.0f);
  EXPECT_NEAR(tag.y, head.y, 2.0f);

  ScriptedInput::setAxis("Vertical", 1.0f);
  std::string ahead;  // the ghost stops a while later
  for (int f = 0; f < 60 * 7 && ghost->mg_Ghost->activeSelf(); ++f) {
    rideFrame();
    // A negative gap means the player is ahead. Waiting for -0.3 keeps the check clear of the
    // moment of passing, where the sign could still change.
    if (ghost->gap < -0.3f && ghost->mt_Label->gameObject()->activeInHierarchy()) {
      ahead = ghost->Text_Gap->text;
      break;
    }
  }
  // The tag uses the Unicode minus sign, not a hyphen. If the ghost was never passed, the text is
  // still empty, rfind gives npos and the check fails.
  EXPECT_EQ(ahead.rfind("GHOST \u2212", 0), 0u) << "passed at full throttle: " << ahead;
}

// A damaged ghost file is passed over: the ride goes on without a ghost.
TEST_F(RidingTest, ADamagedGhostFileIsIgnored) {
  std::filesystem::path file = GhostRecording::FileFor(1, 0);
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete before ride()
  // looks for it.
  std::ofstream(file, std::ios::binary) << "RRGHOST garbage";
  ride(1);
  GhostRider* ghost = FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost);
  // The rider and its ghost object exist all the same; the recording stays empty, and the ghost is
  // still hidden after a second of riding.
  EXPECT_TRUE(ghost->recording.poses.empty());
  MainLoop::RunSeconds(1.0f);
  EXPECT_FALSE(ghost->mg_Ghost->activeSelf());
}

}  // namespace rr::testing
