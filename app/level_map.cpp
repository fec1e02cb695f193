/*
 * Turns a level's object tree into circles, ramp segments and coin points on the ground plane, and
 * answers distance queries against the circles. Of fills byX in tree order, keeps the largest
 * radius beside it and sorts by x last. Both queries rely on that order and on maxRadius: they
 * binary-search the first candidate along x and stop at the first one beyond reach. The indices
 * they give refer to the sorted vector, so changing byX makes them stale.
 */
#include "app/level_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace rr {

namespace {

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

// Half the diagonal of the widest box, which stays the same however the object is turned: a 3 by 4
// box at scale 1 gives 0.5 * sqrt(9 + 16) = 2.5. Tiny boxes still count as 0.5.
float FootprintRadius(GameObject* g) {
  float r = 0.0f;
  for (BoxCollider* b : g->GetComponentsInChildren<BoxCollider>(true)) {
    Vector3 s = b->size();
    Vector3 sc = b->transform()->lossyScale();
    r = std::max(r, 0.5f * std::sqrt(s.x * sc.x * s.x * sc.x + s.z * sc.z * s.z * sc.z));
  }
  return std::max(r, 0.5f);
}

}  // namespace

LevelMap LevelMap::Of(GameObject* root) {
  LevelMap out;
  if (!root) return out;
  for (const char* group : {"Hazards", "Obstacles", "Props"}) {
    Transform* g = root->transform()->Find(group);
    if (!g) continue;
    for (Transform* ch : g->children()) {
      GameObject* o = ch->gameObject();
      if (o->GetComponentsInChildren<BoxCollider>(true).empty()) continue;
      float r = FootprintRadius(o);
      // The size before the push is the blocker's place in tree order, which has to be stored
      // because the sort below moves the entries.
      out.byX.push_back({Flat(ch->position()), r, static_cast<int>(out.byX.size())});
      out.maxRadius = std::max(out.maxRadius, r);
    }
  }
  for (Transform* ch : root->transform()->children()) {
    if (ch->gameObject()->name != "Ramp") continue;
    BoxCollider* box = ch->gameObject()->GetComponent<BoxCollider>();
    float half = box ? 0.5f * box->size().z * ch->lossyScale().z : 3.5f;
    Vector3 along = Flat(ch->forward()) * half;  // flat: shortened by the ramp's pitch
    out.jumps.push_back({Flat(ch->position()) - along, Flat(ch->position()) + along});
  }
  if (Transform* coins = root->transform()->Find("Coins"))
    for (Transform* ch : coins->children()) out.coins.push_back(Flat(ch->position()));
  std::sort(out.byX.begin(), out.byX.end(),
            [](const Blocker& a, const Blocker& b) { return a.centre.x < b.centre.x; });
  return out;
}

int LevelMap::FirstInCorridor(Vector3 from, Vector3 to, int skip) const {
  Vector3 dir = to - from;
  float len = dir.magnitude();
  if (len < 0.1f) return -1;
  dir = dir / len;
  Vector3 right{dir.z, 0, -dir.x};
  // 1 m more than the corridor's reach for rounding.
  const float reach = maxRadius + 6.5f;
  // A hit lies at most 3 m past the end and radius + 2.5 m aside, so within maxRadius + 5.5 m of
  // the segment on either axis.
  const float xLo = std::min(from.x, to.x) - reach, xHi = std::max(from.x, to.x) + reach;
  const float zLo = std::min(from.z, to.z) - reach, zHi = std::max(from.z, to.z) + reach;
  auto i0 = std::lower_bound(byX.begin(), byX.end(), xLo,
                             [](const Blocker& b, float x) { return b.centre.x < x; });
  int best = -1;
  float bestT = 1e9f;
  for (int i = static_cast<int>(i0 - byX.begin()); i < static_cast<int>(byX.size()); ++i) {
    const Blocker& k = byX[static_cast<size_t>(i)];
    if (k.centre.x > xHi) break;
    if (i == skip || k.centre.z < zLo || k.centre.z > zHi) continue;
    Vector3 rel = k.centre - from;
    float t = Vector3::Dot(rel, dir);
    if (t < -1.0f || t > len + 3.0f) continue;
    if (std::fabs(Vector3::Dot(rel, right)) > k.radius + 2.5f) continue;
    // Equal distances go to the lower order, since std::sort may leave blockers of equal x in
    // either sequence.
    if (t < bestT || (t == bestT && k.order < byX[static_cast<size_t>(best)].order))
      best = i, bestT = t;
  }
  return best;
}

void LevelMap::Near(Vector3 p, float reach, std::vector<int>& out) const {
  out.clear();
  // A blocker's own radius is unknown before it is looked at, so the x window assumes the largest;
  // the circle test below then uses the real one.
  const float r = reach + maxRadius;
  auto i0 = std::lower_bound(byX.begin(), byX.end(), p.x - r,
                             [](const Blocker& b, float x) { return b.centre.x < x; });
  for (int i = static_cast<int>(i0 - byX.begin()); i < static_cast<int>(byX.size()); ++i) {
    const Blocker& k = byX[static_cast<size_t>(i)];
    if (k.centre.x > p.x + r) break;
    float dx = k.centre.x - p.x, dz = k.centre.z - p.z;
    float within = reach + k.radius;
    if (dx * dx + dz * dz <= within * within) out.push_back(i);
  }
}

}  // namespace rr
