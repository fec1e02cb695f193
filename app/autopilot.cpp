#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/game_app.h"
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
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "src/bike/bike_control.h"
#include "src/game/check_point_handler.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"
#include "src/game/my_game_prefs.h"
#include "src/scenes/level_data.h"
#include "src/scenes/riding_scene.h"

using namespace engine;

namespace rr {

namespace {

// Faster than this the first bike turns too lazily to be sure of the next ring.
constexpr float kTopSpeed = 12.0f;
constexpr float kFullThrottleSpeed = 17.0f;
// A level is fair when the reference ride leaves this share of its time.
constexpr float kFairShare = 0.15f;
constexpr const char* kDidNotStart = "level did not start";

struct Blocker {
  Vector3 centre;
  float radius;
  int order;  // place in the level, which breaks ties between equally near ones
};

// Sorted by x, so a corridor looks only at those within its reach across x.
struct Blockers {
  std::vector<Blocker> byX;
  float maxRadius = 0.0f;
};

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

// Signed angle from a to b about +y, degrees (positive: b lies to the right).
float SignedYaw(Vector3 a, Vector3 b) {
  float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Mathf::Rad2Deg;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

float FootprintRadius(GameObject* g) {
  float r = 0.0f;
  for (BoxCollider* b : g->GetComponentsInChildren<BoxCollider>(true)) {
    Vector3 s = b->size();
    Vector3 sc = b->transform()->lossyScale();
    r = std::max(r, 0.5f * std::sqrt(s.x * sc.x * s.x * sc.x + s.z * sc.z * s.z * sc.z));
  }
  return std::max(r, 0.5f);
}

// Everything in the level that ends a ride or stops the bike.
Blockers LevelBlockers(GameObject* root) {
  Blockers out;
  for (const char* group : {"Hazards", "Obstacles", "Props"}) {
    Transform* g = root->transform()->Find(group);
    if (!g) continue;
    for (Transform* ch : g->children()) {
      GameObject* o = ch->gameObject();
      if (o->GetComponentsInChildren<BoxCollider>(true).empty()) continue;
      float r = FootprintRadius(o);
      out.byX.push_back({Flat(ch->position()), r, static_cast<int>(out.byX.size())});
      out.maxRadius = std::max(out.maxRadius, r);
    }
  }
  std::sort(out.byX.begin(), out.byX.end(),
            [](const Blocker& a, const Blocker& b) { return a.centre.x < b.centre.x; });
  return out;
}

int CountChildren(GameObject* root, const char* group) {
  Transform* g = root ? root->transform()->Find(group) : nullptr;
  return g ? g->childCount() : 0;
}

// The first blocker standing in the corridor from `from` to `to`, or -1.
// An index into blockers.byX.
int FirstInCorridor(Vector3 from, Vector3 to, const Blockers& blockers, int skip) {
  Vector3 dir = to - from;
  float len = dir.magnitude();
  if (len < 0.1f) return -1;
  dir = dir / len;
  Vector3 right{dir.z, 0, -dir.x};
  // The corridor runs 1 m back, 3 m on and radius + 2.5 m aside; 1 m more for rounding.
  const float reach = blockers.maxRadius + 6.5f;
  const float xLo = std::min(from.x, to.x) - reach, xHi = std::max(from.x, to.x) + reach;
  const float zLo = std::min(from.z, to.z) - reach, zHi = std::max(from.z, to.z) + reach;
  const std::vector<Blocker>& list = blockers.byX;
  auto i0 = std::lower_bound(list.begin(), list.end(), xLo,
                             [](const Blocker& b, float x) { return b.centre.x < x; });
  int best = -1;
  float bestT = 1e9f;
  for (int i = static_cast<int>(i0 - list.begin()); i < static_cast<int>(list.size()); ++i) {
    const Blocker& k = list[static_cast<size_t>(i)];
    if (k.centre.x > xHi) break;
    if (i == skip || k.centre.z < zLo || k.centre.z > zHi) continue;
    Vector3 rel = k.centre - from;
    float t = Vector3::Dot(rel, dir);
    if (t < -1.0f || t > len + 3.0f) continue;
    if (std::fabs(Vector3::Dot(rel, right)) > k.radius + 2.5f) continue;
    if (t < bestT || (t == bestT && k.order < list[static_cast<size_t>(best)].order))
      best = i, bestT = t;
  }
  return best;
}

// The point to head for: the due ring, around whatever stands in between.
Vector3 AimPoint(Vector3 pos, const CheckPointHandler& cp, const Blockers& blockers) {
  GameObject* ring = cp.mg_NextCheckpoint.get();
  if (!ring) return pos;
  // Straight at the ring's middle: its gate is wide and deep enough to be entered at
  // an angle, and aiming past it early cuts the corner out of the gate.
  Vector3 aim = Flat(ring->transform()->position());
  for (int pass = 0; pass < 4; ++pass) {
    int b = FirstInCorridor(pos, aim, blockers, -1);
    if (b < 0) break;
    Vector3 dir = (aim - pos).normalized();
    Vector3 right{dir.z, 0, -dir.x};
    const Blocker& k = blockers.byX[static_cast<size_t>(b)];
    auto candidate = [&](float side) {
      return k.centre + right * (side * (k.radius + 3.5f)) - dir * 1.0f;
    };
    // Pass on the side it leans away from (the smaller swerve) unless that way is blocked.
    Vector3 rel = k.centre - pos;
    float away = Vector3::Dot(rel, right) > 0 ? -1.0f : 1.0f;
    Vector3 first = candidate(away);
    if (FirstInCorridor(pos, first, blockers, b) >= 0 ||
        FirstInCorridor(first, aim, blockers, b) >= 0) {
      Vector3 other = candidate(-away);
      if (FirstInCorridor(pos, other, blockers, b) < 0) away = -away;
    }
    aim = candidate(away);
  }
  return aim;
}

}  // namespace

// How fast to arrive at the due ring for the turn it asks for, and how fast to go now
// to still brake down to that in time.
float CornerSpeed(Vector3 pos, const CheckPointHandler& cp, const Blockers& blockers) {
  if (cp.CheckpointList.empty() || !cp.CheckpointList[0]) return 1000.0f;
  Vector3 a = Flat(cp.CheckpointList[0]->transform()->position());
  float corner = 1000.0f;
  if (cp.CheckpointList.size() > 1 && cp.CheckpointList[1]) {
    Vector3 b = Flat(cp.CheckpointList[1]->transform()->position());
    float turn = std::fabs(SignedYaw(a - pos, b - a));
    // Something to swerve round on the way on: arrive slowly enough to swerve.
    if (FirstInCorridor(a, b, blockers, -1) >= 0) turn = std::max(turn, 40.0f);
    corner = turn < 10   ? 12.0f
             : turn < 20 ? 11.0f
             : turn < 35 ? 9.0f
             : turn < 50 ? 8.0f
             : turn < 70 ? 7.0f
                         : 6.0f;
  }
  float d = std::max(0.0f, (a - pos).magnitude() - 4.0f);
  constexpr float kBrake = 5.0f;  // m/s^2 the first bike manages
  return std::min(kTopSpeed, std::sqrt(corner * corner + 2.0f * kBrake * d));
}

RideResult RideLevel(int level, int bike) {
  RideResult res;
  res.level = level;
  res.bike = bike;
  // Every ride from the same clean start, so a level rides the same alone or in a series.
  World::Reset();
  Random::InitState(20260101u + static_cast<uint32_t>(level));
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, bike);
  ScriptedInput::releaseAll();
  if (!SceneManager::LoadScene(MyGamePrefs::SceneForLevel(level))) {
    res.reason = "no riding scene";
    return res;
  }
  MainLoop::Frame(0.0f);
  // Through the app's frame: a window shows the ride (and keeps its events and swaps
  // flowing), and --frame-rate sets the frame time.
  if (!GameApp::Frame()) {
    res.reason = "the game ended";
    return res;
  }
  RideResult ridden = RideCurrentLevel([] { return GameApp::Frame(); });
  ridden.bike = bike;
  if (ridden.level == 0) ridden.level = level;
  // The usual reason a level does not start: its file, which the line names.
  std::string why;
  if (ridden.reason == kDidNotStart && !LoadLevel(level, why)) ridden.reason = why;
  return ridden;
}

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
  GameObject* root = lm->currentLevelRoot();
  res.level = lm->mi_SelectedLevel + 1;
  res.timeAllowed = lm->mi_SelectedLevel < static_cast<int>(lm->mi_LevelTimes.size())
                        ? static_cast<float>(lm->mi_LevelTimes[lm->mi_SelectedLevel])
                        : 0.0f;
  res.ringsTotal = static_cast<int>(cp->CheckpointList.size());
  res.coinsTotal = CountChildren(root, "Coins");
  Blockers blockers = root ? LevelBlockers(root) : Blockers{};

  Ref<CheckPointHandler> cpRef(cp);
  Ref<BikeControl> bikeRef(bc);
  float clock = 0.0f, slowFor = 0.0f, reverseFor = 0.0f, circling = 0.0f, straightFor = 0.0f;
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
    if ((ch && ch->_bTriggered) || gm->m_GameState == e_GameState::Revive ||
        gm->m_GameState == e_GameState::LF) {
      res.reason = clock >= res.timeAllowed - 0.1f ? "time out" : "hit a hazard or obstacle";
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

    Transform* t = bc->transform();
    Vector3 pos = Flat(t->position());
    Vector3 fwd = Flat(t->forward()).normalized();
    Vector3 aim = AimPoint(pos, *cp, blockers);
    float err = SignedYaw(fwd, aim - pos);
    float v = bc->myRigidbody ? bc->myRigidbody->velocity().magnitude() : 0.0f;
    float steer = Mathf::Clamp(err / 6.0f, -1.0f, 1.0f);
    // Speed for the corner at the due ring, braked down to in a straight line: braking
    // while leaning locks the front wheel and the bike runs wide.
    float wanted = CornerSpeed(pos, *cp, blockers);
    if (std::fabs(err) > 35.0f) wanted = std::min(wanted, 7.0f);
    // Something to ride round ahead: slow enough to swerve.
    if (int b = FirstInCorridor(pos, pos + fwd * 40.0f, blockers, -1); b >= 0)
      wanted = std::min(wanted, 10.0f);
    // Never coast: the engine brake of a closed throttle stops the bike and its steering;
    // a whisker of throttle lets it roll freely instead.
    // The throttle sets the wheel speed the engine pulls towards (about 17 m/s at full
    // travel), so a part throttle holds a speed; full throttle only to catch up.
    float throttle = Mathf::Clamp(wanted / kFullThrottleSpeed, 0.03f, 1.0f);
    if (v < wanted - 1.5f && std::fabs(err) < 8.0f) throttle = 1.0f;
    // Brake in a straight line; or, far off line and fast, brake anyway: the bike runs on
    // straight for a moment and then turns far tighter at walking pace.
    if ((v > wanted + 1.0f && std::fabs(err) < 6.0f) ||
        (v > wanted + 2.0f && std::fabs(err) > 45.0f))
      throttle = -1.0f;
    // Heading for a point beside a blocker and not pointing at it yet: that turn is
    // tighter than a ring's. Roll (a closed throttle would stop the steering) until the
    // bike points there.
    GameObject* ring = cp->mg_NextCheckpoint.get();
    bool swerving = ring && (aim - Flat(ring->transform()->position())).sqrMagnitude() > 0.01f;
    if (swerving && std::fabs(err) > 15.0f && v > 8.0f) throttle = std::min(throttle, 0.03f);
    // Circling an aim point inside the turning circle: straighten out and come again.
    const float dt = Time::deltaTime;
    circling = std::fabs(err) > 100.0f ? circling + dt : 0.0f;
    if (circling > 3.0f) straightFor = 1.2f, circling = 0.0f;
    if (straightFor > 0.0f) {
      straightFor -= dt;
      steer = 0.0f;
      throttle = 0.6f;
    }
    slowFor = (v < 1.0f && clock > 2.0f) ? slowFor + dt : 0.0f;
    if (slowFor > 2.0f && reverseFor <= 0.0f) reverseFor = 1.2f;
    if (reverseFor > 0.0f) {
      reverseFor -= dt;
      throttle = -1.0f;
      steer = -steer;
    }
    if (static_cast<int>(clock * 60.0f) % 15 == 0)
      Log::Debug("autopilot: t ", clock, " pos (", pos.x, ", ", pos.z, ") v ", v, " aim (", aim.x,
                 ", ", aim.z, ") err ", err, " steer ", bc->steer, " boost ", bc->_isBoosterEnable,
                 " wheelie ", bc->Wheelie);
    ScriptedInput::setAxis("Horizontal", steer);
    ScriptedInput::setAxis("Vertical", throttle);
    if (!frame()) {
      res.reason = "the game ended";
      break;
    }
    clock += Time::deltaTime;
    res.maxTriangles =
        std::max(res.maxTriangles, Renderer::instance().lastDrawList().stats.triangles);
  }
  res.timeUsed = clock;
  res.rings = cpRef ? res.ringsTotal - static_cast<int>(cp->CheckpointList.size()) : 0;
  res.coins = root ? res.coinsTotal - CountChildren(root, "Coins") : 0;
  ScriptedInput::releaseAll();
  return res;
}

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
  bool reached = false;
  for (float clock = 0.0f; clock < seconds && bikeRef; clock += Time::deltaTime) {
    if (done()) {
      reached = true;
      break;
    }
    Transform* t = bc->transform();
    Vector3 pos = Flat(t->position());
    Vector3 aim = pos;
    if (!target(aim)) break;
    float err = SignedYaw(Flat(t->forward()).normalized(), Flat(aim) - pos);
    float v = bc->myRigidbody ? bc->myRigidbody->velocity().magnitude() : 0.0f;
    // Slow enough to turn onto it, never so slow that the steering dies; braking in a
    // lean runs the bike wide, so brake hard only when nearly straight.
    constexpr float kWanted = 6.0f;
    float throttle = kWanted / kFullThrottleSpeed;
    if (v < kWanted - 1.5f && std::fabs(err) < 8.0f) throttle = 0.6f;
    if (v > kWanted + 1.0f && (std::fabs(err) < 10.0f || v > kWanted + 4.0f)) throttle = -1.0f;
    ScriptedInput::setAxis("Horizontal", Mathf::Clamp(err / 6.0f, -1.0f, 1.0f));
    ScriptedInput::setAxis("Vertical", throttle);
    if (!frame()) break;
  }
  ScriptedInput::releaseAll();
  return reached;
}

}  // namespace

bool RideIntoHazard(const std::function<bool()>& frame, float seconds) {
  LevelManager* lm = LevelManager::_instance.get();
  GameObject* root = lm ? lm->currentLevelRoot() : nullptr;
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
  return RideSlowlyTowards(nearest, failed, frame, seconds);
}

bool RideThroughNextRing(const std::function<bool()>& frame, float seconds) {
  Ref<CheckPointHandler> cp(CheckPointHandler::_instance.get());
  if (!cp || cp->CheckpointList.empty()) return false;
  size_t left = cp->CheckpointList.size();
  auto ring = [&](Vector3& aim) {
    if (!cp || !cp->mg_NextCheckpoint) return false;
    aim = cp->mg_NextCheckpoint->transform()->position();
    return true;
  };
  return RideSlowlyTowards(
      ring, [&] { return !cp || cp->CheckpointList.size() < left; }, frame, seconds);
}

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
  if (!SceneManager::IsRegistered("Forest")) RegisterRidingScenes();
  // Nobody looks at a headless frame: skip building what it would draw.
  if (Application::isHeadless) Renderer::instance().buildWhenHeadless = false;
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
