/*
 * Rides levels with nobody at the controls and reports how each ride ended. RunAutopilot picks the
 * levels and calls RideLevel for each, which loads the scene from a clean world and hands over to
 * RideCurrentLevel; that one can also pick up a ride already under way. Decisions are made in a
 * StepDriver callback that writes scripted input axes, while the surrounding loop runs frames and
 * watches the game's singletons for an outcome. The slow rides towards a hazard or a ring share
 * one steering routine. Rides let go of the scripted input when they end.
 */
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/game_app.h"
#include "app/level_map.h"
#include "app/ring_pilot.h"
#include "app/step_driver.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "src/bike/bike_control.h"
#include "src/content/level_data.h"
#include "src/game/check_point_handler.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/level_manager.h"
#include "src/game/time_trial.h"
#include "src/game/timer_handler.h"
#include "src/scenes/riding_scene.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

namespace {

// A level is fair when the reference ride leaves this share of its time.
constexpr float kFairShare = 0.15f;
// Shared by the code that reports it and the code in RideLevel that looks for it, so the two texts
// cannot drift apart.
constexpr const char* kDidNotStart = "level did not start";

// Drops the height, so distances and headings are measured on the ground and slopes or a hazard's
// height do not count.
Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

// Signed angle from a to b about +y, degrees (positive: b lies to the right).
float SignedYaw(Vector3 a, Vector3 b) {
  // atan2(x, z) gives the yaw from +z. The raw difference can leave the half circle: from 170 to
  // -170 degrees it is -340, which the loops below bring to 20, a short turn to the right.
  float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Mathf::Rad2Deg;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

// A missing root or group counts as zero, so a level without coins needs no special case.
int CountChildren(GameObject* root, const char* group) {
  Transform* g = root ? root->transform()->Find(group) : nullptr;
  return g ? g->childCount() : 0;
}

}  // namespace

RideResult RideLevel(int level, int bike) {
  RideResult res;
  res.level = level;
  res.bike = bike;
  // Every ride from the same clean start, so a level rides the same alone or in a series.
  World::Reset();
  // The seed depends on the level alone, so different bikes meet the same random sequence on a
  // given level.
  Random::InitState(20260101u + static_cast<uint32_t>(level));
  {
    // The choice and what the riding scene seeds as it starts are stored together.
    PlayerPrefs::Batch start;
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, bike);
    // Input still held from an earlier ride would otherwise act on the new scene's first frames.
    ScriptedInput::releaseAll();
    if (!SceneManager::LoadScene(MyGamePrefs::SceneForLevel(level))) {
      res.reason = "no riding scene";
      return res;
    }
    // A frame of zero length lets the loaded scene run once before any ride time passes.
    MainLoop::Frame(0.0f);
    // Through the app's frame: a window shows the ride (and keeps its events and swaps
    // flowing), and --frame-rate sets the frame time.
    if (!GameApp::Frame()) {
      res.reason = "the game ended";
      return res;
    }
  }
  RideResult ridden = RideCurrentLevel([] { return GameApp::Frame(); });
  // The ride reads the bike back from the preferences; the caller's number is what the report
  // should name. The level stays 0 only when the ride returned before setting it.
  ridden.bike = bike;
  if (ridden.level == 0) ridden.level = level;
  // The usual reason a level does not start: its file, which the line names.
  std::string why;
  // Loads the level file again only for its error text. If it loads well, the general reason
  // stays.
  if (ridden.reason == kDidNotStart && !LoadLevel(level, why)) ridden.reason = why;
  return ridden;
}

// Each pass looks for an outcome first and runs a frame last, so a ride that is already over ends
// without another frame. Passing the last ring is tested before a crash, and both before `stop`,
// so a real outcome wins over a hand-over.
RideResult RideCurrentLevel(const std::function<bool()>& frame, const std::function<bool()>& stop) {
  RideResult res;
  res.bike = MyGamePrefs::SelectedBike();
  LevelManager* lm = LevelManager::_instance.get();
  CheckPointHandler* cp = CheckPointHandler::_instance.get();
  BikeControl* bc = BikeControl::_instance.get();
  if (!lm || !cp || !bc || !GameManager::_instance) {
    res.reason = kDidNotStart;
    return res;
  }
  // The selected level counts from 0 and reports count from 1: index 4 is level 5. An index beyond
  // the time table gives 0 s allowed, which timeLeftShare turns into a share of 0 instead of
  // dividing by it.
  GameObject* root = lm->currentLevelRoot();
  res.level = lm->mi_SelectedLevel + 1;
  res.timeAllowed = lm->mi_SelectedLevel < static_cast<int>(lm->mi_LevelTimes.size())
                        ? static_cast<float>(lm->mi_LevelTimes[lm->mi_SelectedLevel])
                        : 0.0f;
  // A ride picked up mid-level (after a hand-over or a revive) reports the level's whole
  // ride: what was ridden before counts.
  InGameUIHandler* hud = InGameUIHandler::_instance.get();
  // Passed rings leave the list, so the target less what remains is what was passed before: a
  // target of 12 with 9 left gives 3. The floor of 0 covers a target smaller than the list.
  int ringsBefore =
      hud ? std::max(hud->TargetCP - static_cast<int>(cp->CheckpointList.size()), 0) : 0;
  int coinsBefore = hud ? hud->_iCoinCollectedCount : 0;
  float timeBefore = TimeTrial::_instance ? TimeTrial::_instance->rideTime : 0.0f;
  res.ringsTotal = ringsBefore + static_cast<int>(cp->CheckpointList.size());
  res.coinsTotal = coinsBefore + CountChildren(root, "Coins");
  // The pilot must be declared before the driver, whose callback holds a reference to it;
  // destruction in reverse order then ends the callback first.
  RingPilot pilot(bc, cp, LevelMap::Of(root));
  StepDriver driver([&pilot] { pilot.Step(); });

  // These references turn null when the scene goes away, which the plain pointers cannot show.
  // Test them before using `cp` or `bc` after any frame.
  Ref<CheckPointHandler> cpRef(cp);
  Ref<BikeControl> bikeRef(bc);
  float clock = 0.0f;
  float limit = res.timeAllowed + 5.0f;
  while (true) {
    GameManager* gm = GameManager::_instance.get();
    if (!cpRef || !bikeRef || !gm) {
      res.reason = "scene ended";
      break;
    }
    if (cp->CheckpointList.empty()) {
      res.completed = clock <= res.timeAllowed;
      if (!res.completed) res.reason = "time out";
      break;
    }
    CollisionHandler* ch = gm->scr_CollisionHandler.get();
    // A crash shows as the collision flag or as one of the two failure states. The states are also
    // entered when time runs out, so the reason has to be worked out from the clock.
    if ((ch && ch->_bTriggered) || gm->m_GameState == e_GameState::Revive ||
        gm->m_GameState == e_GameState::LF) {
      // The level's own clock: a ride handed over mid-level began before this one's.
      TimerHandler* timer = TimerHandler::_instance.get();
      // A little slack, because the state may change a step before the clock reads zero. Without a
      // timer this ride's own clock decides, with 0.1 s to spare.
      bool timedOut = timer ? timer->TimeInSec <= 0.05f : clock >= res.timeAllowed - 0.1f;
      res.reason = timedOut ? "time out" : "hit a hazard or obstacle";
      Vector3 at = bc->transform()->position();
      Log::Debug("autopilot: level ", res.level, " failed at (", at.x, ", ", at.z, ") heading ",
                 bc->transform()->eulerAngles().y, " after ring ",
                 res.ringsTotal - static_cast<int>(cp->CheckpointList.size()));
      break;
    }
    if (clock > res.timeAllowed) {
      res.reason = "time out";
      break;
    }
    if (clock > limit) break;
    if (stop && stop()) {
      res.handedOver = true;
      break;
    }
    if (!frame()) {
      res.reason = "the game ended";
      break;
    }
    // Game time, not wall time, so a headless ride that runs faster than real time is still judged
    // against the level's seconds.
    clock += Time::deltaTime;
    res.maxTriangles =
        std::max(res.maxTriangles, Renderer::instance().lastDrawList().stats.triangles);
  }
  res.timeUsed = timeBefore + clock;
  // With the checkpoint handler gone the rings of this ride cannot be counted, and only the
  // earlier ones are reported.
  res.rings = cpRef ? res.ringsTotal - static_cast<int>(cp->CheckpointList.size()) : ringsBefore;
  res.coins = root ? res.coinsTotal - CountChildren(root, "Coins") : coinsBefore;
  ScriptedInput::releaseAll();
  return res;
}

// Measured to the hazard's position, not to its edge. 1e9 stands for no hazard, no bike or no
// level, so a caller's "closer than" test simply fails.
float DistanceToHazard() {
  LevelManager* lm = LevelManager::_instance.get();
  BikeControl* bc = BikeControl::_instance.get();
  GameObject* root = lm ? lm->currentLevelRoot() : nullptr;
  Transform* g = root ? root->transform()->Find("Hazards") : nullptr;
  if (!bc || !g) return 1e9f;
  Vector3 pos = Flat(bc->transform()->position());
  float best = 1e9f;
  for (Transform* ch : g->children())
    best = std::min(best, (Flat(ch->position()) - pos).magnitude());
  return best;
}

namespace {

// Steers the running ride's bike at walking pace towards `target` until `done` holds
// (true) or `seconds` of game time have passed.
bool RideSlowlyTowards(const std::function<bool(Vector3&)>& target,
                       const std::function<bool()>& done, const std::function<bool()>& frame,
                       float seconds) {
  BikeControl* bc = BikeControl::_instance.get();
  if (!bc) return false;
  Ref<BikeControl> bikeRef(bc);
  bool lost = false;
  {
    // The callback runs inside the physics steps of `frame`. It cannot end the ride itself, so it
    // sets `lost` when the target is gone and the loop below stops on that.
    StepDriver driver([&] {
      if (!bikeRef || lost) return;
      Transform* t = bc->transform();
      Vector3 pos = Flat(t->position());
      Vector3 aim = pos;
      if (!target(aim)) {
        lost = true;
        return;
      }
      // Positive when the target lies to the right, which matches a positive Horizontal axis.
      float err = SignedYaw(Flat(t->forward()).normalized(), Flat(aim) - pos);
      float v = bc->myRigidbody ? bc->myRigidbody->velocity().magnitude() : 0.0f;
      // Slow enough to turn onto it, never so slow that the steering dies; braking in a
      // lean runs the bike wide, so brake hard only when nearly straight. Far off its
      // heading the bike turns tighter still, or it circles the target for ever.
      const float wanted = std::fabs(err) < 30.0f ? 6.0f : 3.5f, hold = wanted / 17.0f;
      // The throttle that goes with the wanted speed: about 0.35 for 6 m/s and 0.21 for 3.5 m/s.
      float throttle = hold;
      if (v < wanted - 1.5f && std::fabs(err) < 8.0f) throttle = 0.6f;
      // With 6 m/s wanted and the bike 20 degrees off, it coasts from 7 m/s and brakes only above
      // 10; within 10 degrees it brakes from 7.
      if (v > wanted + 1.0f) throttle = std::fabs(err) < 10.0f || v > wanted + 4.0f ? -1.0f : 0.0f;
      // Steering grows with the error and is full from 6 degrees on; 3 degrees give half.
      ScriptedInput::setAxis("Horizontal", Mathf::Clamp(err / 6.0f, -1.0f, 1.0f));
      ScriptedInput::setAxis("Vertical", throttle);
    });
    for (float clock = 0.0f; clock < seconds && bikeRef && !lost; clock += Time::deltaTime) {
      if (done()) {
        ScriptedInput::releaseAll();
        return true;
      }
      if (!frame()) break;
    }
  }
  // The driver's scope has closed by now, so no later decision can set the axes again after this
  // release.
  ScriptedInput::releaseAll();
  return false;
}

}  // namespace

// Chooses the nearest hazard anew on each decision, so the aim may switch when another one comes
// closer. Success needs both a failed ride and the collision flag.
bool RideIntoHazard(const std::function<bool()>& frame, float seconds) {
  LevelManager* lm = LevelManager::_instance.get();
  GameObject* root = lm ? lm->currentLevelRoot() : nullptr;
  // Held as a reference because the level may be torn down while frames run; the lambda tests it
  // again each time.
  Ref<Transform> hazards(root ? root->transform()->Find("Hazards") : nullptr);
  if (!hazards || hazards->childCount() == 0) return false;
  auto nearest = [&](Vector3& aim) {
    if (!hazards || hazards->childCount() == 0 || !BikeControl::_instance) return false;
    Vector3 pos = Flat(BikeControl::_instance->transform()->position());
    float best = 1e9f;
    for (Transform* ch : hazards->children())
      if (float d = (Flat(ch->position()) - pos).magnitude(); d < best)
        best = d, aim = ch->position();
    return true;
  };
  auto failed = [] {
    GameManager* gm = GameManager::_instance.get();
    return gm && (gm->m_GameState == e_GameState::Revive || gm->m_GameState == e_GameState::LF);
  };
  if (!RideSlowlyTowards(nearest, failed, frame, seconds)) return false;
  // The level's clock may run out first: that is no crash.
  GameManager* gm = GameManager::_instance.get();
  CollisionHandler* ch = gm ? gm->scr_CollisionHandler.get() : nullptr;
  return ch && ch->_bTriggered;
}

bool RideThroughNextRing(const std::function<bool()>& frame, float seconds) {
  Ref<CheckPointHandler> cp(CheckPointHandler::_instance.get());
  if (!cp || cp->CheckpointList.empty()) return false;
  // A ring passed is seen as the list getting shorter than it was at the start, whichever ring
  // that was.
  size_t left = cp->CheckpointList.size();
  auto ring = [&](Vector3& aim) {
    if (!cp || !cp->mg_NextCheckpoint) return false;
    aim = cp->mg_NextCheckpoint->transform()->position();
    return true;
  };
  return RideSlowlyTowards(
      ring, [&] { return !cp || cp->CheckpointList.size() < left; }, frame, seconds);
}

// Text beyond the 256-byte buffer is cut off by snprintf, so a very long reason loses its end but
// does no harm to the numbers before it.
std::string DescribeRide(const RideResult& r) {
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      "level %d bike %d: %s in %.1f s of %.0f s (%.0f %% left), rings %d/%d, coins %d/%d%s%s",
      r.level, r.bike,
      r.completed    ? "completed"
      : r.handedOver ? "handed over"
                     : "failed",
      r.timeUsed, r.timeAllowed, r.timeLeftShare() * 100.0f, r.rings, r.ringsTotal, r.coins,
      r.coinsTotal, r.reason.empty() ? "" : ": ", r.reason.c_str());
  return buf;
}

int RunAutopilot(const Options& opt) {
  // The scenes are registered only if the forest one is not, which stands for the whole set.
  if (!SceneManager::IsRegistered(SceneNames::kForest)) RegisterRidingScenes();
  // Nobody looks at a headless frame: skip building what it would draw.
  if (Application::isHeadless) Renderer::instance().buildWhenHeadless = false;
  // A negative bike or a level of 0 or less means none was chosen, and gives bike 0 or level 1.
  int bike = opt.bike >= 0 ? opt.bike : 0;
  std::vector<int> levels;
  if (opt.allLevels)
    for (int l = 1; l <= MyGamePrefs::kLevelCount; ++l) levels.push_back(l);
  else
    levels.push_back(opt.level > 0 ? opt.level : 1);
  std::vector<RideResult> results;
  bool all = true;
  for (int level : levels) {
    RideResult r = RideLevel(level, bike);
    all = all && r.completed;
    std::printf("%s\n", DescribeRide(r).c_str());
    // Flushed per ride, so a long series shows its progress even when the output goes to a file or
    // pipe.
    std::fflush(stdout);
    results.push_back(r);
  }
  if (opt.allLevels) {
    std::printf("\n| level | scene | result | time used | time allowed | left | rings | coins |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const RideResult& r : results)
      std::printf("| %d | %s | %s | %.1f s | %.0f s | %.0f %% | %d/%d | %d/%d |\n", r.level,
                  MyGamePrefs::SceneForLevel(r.level).c_str(), r.completed ? "completed" : "failed",
                  r.timeUsed, r.timeAllowed, r.timeLeftShare() * 100.0f, r.rings, r.ringsTotal,
                  r.coins, r.coinsTotal);
  }
  // A full series is held to more than completion. Of 60 s allowed, a ride of 50 s leaves 17 % and
  // passes, while one of 52 s leaves 13 % and makes the exit code 1. A single level has no such
  // demand.
  if (opt.allLevels) {
    bool fair = all;
    for (const RideResult& r : results) fair = fair && r.timeLeftShare() >= kFairShare;
    std::printf("\n%s\n",
                fair ? "every level completed with at least 15 % of its time left"
                     : "some level failed or finished with less than 15 % of its time left");
    all = fair;
  }
  World::Reset();
  return all ? 0 : 1;
}

}  // namespace rr
