#include "app/route_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "app/level_map.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace rr {

namespace {

// Distance kept between the line and a blocker's footprint: the bike's half width, the
// corner the steering cuts, and room to spare.
constexpr float kClearance = 2.2f;
// Within these of a blocker's footprint, and of a ramp from its low edge to where the bike
// has landed after it, the line slows down.
constexpr float kNearBlocker = 4.5f;
constexpr float kNearJump = 8.0f;
constexpr float kLanding = 25.0f;
// A ramp this near the way between two rings is on it; its line runs straight for this
// long before and after it.
constexpr float kOnTheWay = 5.0f;
constexpr float kRunUp = 8.0f;
// A coin this near the line is taken anyway; one within reach is worth a swerve, a long
// one that costs little speed. Round a blocker the swerve is shorter.
constexpr float kCoinTaken = 0.8f;
constexpr float kCoinReach = 2.0f;
constexpr float kCoinSwerve = 30.0f;
constexpr float kBlockerSwerve = 12.0f;

bool sameBits(Vector3 a, Vector3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

Vector3 Unit(Vector3 v) {
  float m = v.magnitude();
  return m > 1e-6f ? v / m : Vector3{0, 0, 1};
}

Vector3 Hermite(Vector3 p0, Vector3 m0, Vector3 p1, Vector3 m1, float t) {
  float t2 = t * t, t3 = t2 * t;
  return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) +
         m1 * (t3 - t2);
}

}  // namespace

void RoutePlan::Build(Vector3 from, Vector3 heading, const std::vector<Vector3>& rings,
                      const LevelMap& map, const RideLimits& limits, const Vector3* via) {
  points_.clear();
  speed_.clear();
  firstRing_ = 0;
  if (rings.empty()) return;
  std::vector<Vector3> knots{Vector3{from.x, 0, from.z}};
  if (via) knots.push_back({via->x, 0, via->z});
  const size_t firstKnot = knots.size();
  for (Vector3 r : rings) knots.push_back({r.x, 0, r.z});
  // Each knot is passed along the mean of the ways in and out; the bike leaves along its
  // heading, the last ring is left straight on.
  std::vector<Vector3> dir(knots.size());
  dir[0] = Unit(Vector3{heading.x, 0, heading.z});
  for (size_t k = 1; k < knots.size(); ++k) {
    Vector3 in = Unit(knots[k] - knots[k - 1]);
    dir[k] = k + 1 < knots.size() ? Unit(in + Unit(knots[k + 1] - knots[k])) : in;
  }
  // A ramp on the way between two rings is ridden straight up its middle, so the bike
  // lands where the line goes on.
  size_t ringKnot = firstKnot;
  for (const LevelMap::Jump& j : map.jumps) {
    Vector3 along = Unit(j.to - j.from);
    for (size_t k = ringKnot; k + 1 < knots.size(); ++k) {
      Vector3 a = knots[k], b = knots[k + 1], ab = b - a;
      float len2 = ab.sqrMagnitude();
      if (len2 < 1.0f) continue;
      float t = Vector3::Dot(j.from - a, ab) / len2;
      Vector3 closest = a + ab * t;
      if (t <= 0.0f || t >= 1.0f || (closest - j.from).magnitude() > kOnTheWay ||
          Vector3::Dot(along, Unit(ab)) < 0.8f)
        continue;
      Vector3 in = j.from - along * kRunUp, out = j.to + along * kRunUp;
      if (Vector3::Dot(in - a, ab) <= 0.0f || Vector3::Dot(out - b, ab) >= 0.0f) continue;
      knots.insert(knots.begin() + static_cast<long>(k) + 1, {in, out});
      dir.insert(dir.begin() + static_cast<long>(k) + 1, {along, along});
      break;
    }
  }
  const size_t n = knots.size();

  // Dense samples of each piece, then every kSpacing metres along them. A piece's samples
  // depend on its two knots and their directions alone: the last plan's piece that had
  // the same ones, counted from the end, lends its samples.
  next_.clear();
  next_.map = &map;
  next_.limits = limits;
  memoUsable_ = memo_.map == &map && std::memcmp(&memo_.limits, &limits, sizeof limits) == 0;
  const std::ptrdiff_t pieceShift =
      static_cast<std::ptrdiff_t>(n - 1) - static_cast<std::ptrdiff_t>(memo_.pieces.size());
  std::vector<size_t> fixed{0};
  points_.push_back(knots[0]);
  for (size_t k = 0; k + 1 < n; ++k) {
    Memo::Piece piece;
    std::memcpy(piece.key, &knots[k], sizeof(Vector3));
    std::memcpy(piece.key + 3, &dir[k], sizeof(Vector3));
    std::memcpy(piece.key + 6, &knots[k + 1], sizeof(Vector3));
    std::memcpy(piece.key + 9, &dir[k + 1], sizeof(Vector3));
    const std::ptrdiff_t old = static_cast<std::ptrdiff_t>(k) - pieceShift;
    const Memo::Piece* lent = nullptr;
    if (memoUsable_ && old >= 0 && old < static_cast<std::ptrdiff_t>(memo_.pieces.size()) &&
        std::memcmp(memo_.pieces[static_cast<size_t>(old)].key, piece.key, sizeof piece.key) == 0)
      lent = &memo_.pieces[static_cast<size_t>(old)];
    piece.first = next_.samples.size();
    if (lent) {
      next_.samples.insert(next_.samples.end(), memo_.samples.begin() + lent->first,
                           memo_.samples.begin() + lent->first + lent->count);
      piece.endsOnKnot = lent->endsOnKnot;
    } else {
      float carried = 0.0f;
      Vector3 last = knots[k];
      float len = (knots[k + 1] - knots[k]).magnitude();
      int steps = std::max(8, static_cast<int>(len * 3.0f));
      Vector3 m0 = dir[k] * len, m1 = dir[k + 1] * len;
      for (int s = 1; s <= steps; ++s) {
        Vector3 p = Hermite(knots[k], m0, knots[k + 1], m1, static_cast<float>(s) / steps);
        float d = (p - last).magnitude();
        while (carried + d >= kSpacing) {
          float f = (kSpacing - carried) / d;
          last = last + (p - last) * f;
          d = (p - last).magnitude();
          carried = 0.0f;
          next_.samples.push_back(last);
        }
        carried += d;
        last = p;
      }
      piece.endsOnKnot = carried > 0.05f * kSpacing;
    }
    piece.count = next_.samples.size() - piece.first;
    points_.insert(points_.end(), next_.samples.begin() + piece.first, next_.samples.end());
    // The knot itself is a sample, so the line passes a ring's middle.
    if (piece.endsOnKnot)
      points_.push_back(knots[k + 1]);
    else
      points_.back() = knots[k + 1];
    fixed.push_back(points_.size() - 1);
    next_.pieces.push_back(piece);
  }
  // The first ring: the first knot at or after the rings began that is no ramp's.
  size_t first = firstKnot;
  while (first < n && std::any_of(map.jumps.begin(), map.jumps.end(), [&](const LevelMap::Jump& j) {
           Vector3 along = Unit(j.to - j.from);
           return (knots[first] - (j.from - along * kRunUp)).sqrMagnitude() < 0.01f;
         }))
    first += 2;
  firstRing_ = first < fixed.size() ? fixed[first] : fixed.back();
  bendRound(map, fixed);
  planSpeeds(limits, map);
  std::swap(memo_, next_);
}

void RoutePlan::bend(size_t i, Vector3 towards, float amount, float length,
                     const std::vector<size_t>& fixed, std::vector<Vector3>& offset) const {
  // A gentle swerve, `length` metres each way and as much again for each metre aside;
  // never moving a ring or the start.
  const int at = static_cast<int>(i), n = static_cast<int>(points_.size());
  int half = static_cast<int>(length * (1.0f + amount));
  // Each side ends at the nearest fixed sample, back on the line there.
  int before = half, after = half;
  for (size_t f : fixed) {
    int fi = static_cast<int>(f);
    if (fi <= at) before = std::min(before, at - fi);
    if (fi >= at) after = std::min(after, fi - at);
  }
  if (before <= 0 || after <= 0) return;
  for (int j = std::max(at - before, 0); j <= at + after && j < n; ++j) {
    float u = j < at ? static_cast<float>(at - j) / static_cast<float>(before)
                     : static_cast<float>(j - at) / static_cast<float>(after);
    Vector3 o = towards * (amount * 0.5f * (1.0f + std::cos(u * Mathf::PI)));
    if (o.sqrMagnitude() > offset[static_cast<size_t>(j)].sqrMagnitude())
      offset[static_cast<size_t>(j)] = o;
  }
}

namespace {

// The sample nearest to `p` when one lies within `reach` of it (the first of equally near
// ones), found through a grid of the samples by cells `reach` wide: any sample that near
// lies in the 3 x 3 cells round `p`'s, and any outside them is farther. The cells are
// chained through a hash table, so building it costs one pass.
class SampleGrid {
 public:
  SampleGrid(const std::vector<Vector3>& points, float reach)
      : points_(points), scale_(1.0f / reach), keys_(points.size()), next_(points.size(), -1) {
    size_t slots = 16;
    while (slots < 2 * points.size()) slots *= 2;
    head_.assign(slots, -1);
    for (size_t i = 0; i < points.size(); ++i) {
      keys_[i] = keyOf(points[i], 0, 0);
      int32_t& h = head_[slot(keys_[i])];
      next_[i] = h;
      h = static_cast<int32_t>(i);
    }
  }
  // The sample and its distance, or a distance above `reach` when none is within it.
  std::pair<size_t, float> Closest(Vector3 p) const {
    size_t best = 0;
    float bestD = 1e18f;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        uint64_t key = keyOf(p, dx, dz);
        for (int32_t i = head_[slot(key)]; i >= 0; i = next_[static_cast<size_t>(i)]) {
          size_t at = static_cast<size_t>(i);
          if (keys_[at] != key) continue;
          float d = (points_[at] - p).sqrMagnitude();
          if (d < bestD || (d == bestD && at < best)) bestD = d, best = at;
        }
      }
    return {best, std::sqrt(bestD)};
  }

 private:
  uint64_t keyOf(Vector3 p, int dx, int dz) const {
    auto cell = [&](float v, int d) {
      return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * scale_)) + d);
    };
    return static_cast<uint64_t>(cell(p.x, dx)) << 32 | cell(p.z, dz);
  }
  size_t slot(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (head_.size() - 1);
  }

  const std::vector<Vector3>& points_;
  float scale_;
  std::vector<uint64_t> keys_;
  std::vector<int32_t> next_, head_;
};

}  // namespace

void RoutePlan::bendRound(const LevelMap& map, const std::vector<size_t>& fixed) {
  if (points_.size() < 3) return;
  auto normalAt = [&](size_t i) {
    Vector3 along = Unit(point(i + 2) - points_[i > 2 ? i - 2 : 0]);
    return Vector3{along.z, 0, -along.x};
  };
  // Coins close to the line are worth the small swerve onto them, unless something that
  // ends the ride stands by.
  std::vector<Vector3> pull(points_.size(), Vector3::zero());
  std::vector<int> near;
  const SampleGrid grid(points_, kCoinReach);
  for (Vector3 c : map.coins) {
    auto [i, d] = grid.Closest(c);
    if (d < kCoinTaken || d > kCoinReach) continue;
    map.Near(c, kClearance + 1.0f, near);
    if (!near.empty()) continue;
    Vector3 n = normalAt(i);
    bend(i, n * (Vector3::Dot(c - points_[i], n) >= 0.0f ? 1.0f : -1.0f), d - 0.3f, kCoinSwerve,
         fixed, pull);
  }
  for (size_t i = 0; i < points_.size(); ++i) points_[i] = points_[i] + pull[i];

  if (map.byX.empty()) return;
  // For each blocker the sample nearest to it, when that one passes too close.
  struct Close {
    size_t sample;
    float distance;
  };
  std::vector<Close> closest(map.byX.size(), Close{0, 1e9f});
  // The blockers near a sample depend on where it lies alone: the last plan's sample there
  // (counted from the end) lends its list.
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(points_.size()) -
                               static_cast<std::ptrdiff_t>(memo_.pulled.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    const std::ptrdiff_t old = static_cast<std::ptrdiff_t>(i) - shift;
    if (memoUsable_ && old >= 0 && old < static_cast<std::ptrdiff_t>(memo_.pulled.size()) &&
        sameBits(memo_.pulled[static_cast<size_t>(old)], points_[i])) {
      near.assign(memo_.near.begin() + memo_.nearFirst[static_cast<size_t>(old)],
                  memo_.near.begin() + memo_.nearFirst[static_cast<size_t>(old) + 1]);
    } else {
      map.Near(points_[i], kClearance, near);
    }
    next_.pulled.push_back(points_[i]);
    next_.nearFirst.push_back(next_.near.size());
    next_.near.insert(next_.near.end(), near.begin(), near.end());
    for (int b : near) {
      const auto& k = map.byX[static_cast<size_t>(b)];
      float d = (points_[i] - k.centre).magnitude();
      if (d < closest[static_cast<size_t>(b)].distance) closest[static_cast<size_t>(b)] = {i, d};
    }
  }
  next_.nearFirst.push_back(next_.near.size());
  std::vector<Vector3> offset(points_.size(), Vector3::zero());
  for (size_t b = 0; b < closest.size(); ++b) {
    const Close& c = closest[b];
    const auto& k = map.byX[b];
    float need = k.radius + kClearance - c.distance;
    if (c.distance > 1e8f || need <= 0.0f) continue;
    Vector3 n = normalAt(c.sample);
    float side = Vector3::Dot(points_[c.sample] - k.centre, n) >= 0.0f ? 1.0f : -1.0f;
    bend(c.sample, n * side, need, kBlockerSwerve, fixed, offset);
  }
  for (size_t i = 0; i < points_.size(); ++i) points_[i] = points_[i] + offset[i];
}

void RoutePlan::planSpeeds(const RideLimits& limits, const LevelMap& map) {
  const size_t n = points_.size();
  speed_.assign(n, limits.topSpeed);
  // Past a blocker a slip of the line costs the ride; a jump lands where the speed says.
  std::vector<int> near;
  // From just before each ramp to where the bike has landed and settled after it. What
  // lies farther from the ramp's foot than that zone reaches (with room to spare for
  // rounding) is outside it.
  struct Zone {
    Vector3 from, along;
    float length, outside;
  };
  std::vector<Zone> zones;
  for (const LevelMap::Jump& j : map.jumps) {
    float length = (j.to - j.from).magnitude();
    float reach = length + kLanding;
    zones.push_back({j.from, Unit(j.to - j.from), length,
                     2.0f * (reach * reach + kNearJump * kNearJump) + 1.0f});
  }
  constexpr size_t k = 3;  // curvature over 2k metres, so one bent sample does not spike it
  auto curved = [](size_t i, size_t count) { return i >= k && i + k < count; };
  // A sample's limit before braking ahead depends on where it and the samples k either
  // side of it lie: the last plan's sample (counted from the end) that had the same lends
  // its limit.
  const size_t m = memo_.line.size();
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(m);
  std::vector<char> lent(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const std::ptrdiff_t old = static_cast<std::ptrdiff_t>(i) - shift;
    if (memoUsable_ && old >= 0 && old < static_cast<std::ptrdiff_t>(m)) {
      const size_t o = static_cast<size_t>(old);
      const bool c = curved(i, n);
      if (c == curved(o, m) && sameBits(memo_.line[o], points_[i]) &&
          (!c || (sameBits(memo_.line[o - k], points_[i - k]) &&
                  sameBits(memo_.line[o + k], points_[i + k])))) {
        speed_[i] = memo_.limit[o];
        lent[i] = 1;
        continue;
      }
    }
    map.Near(points_[i], kNearBlocker, near);
    if (!near.empty()) speed_[i] = std::min(speed_[i], limits.nearBlocker);
    for (const Zone& z : zones) {
      if ((points_[i] - z.from).sqrMagnitude() > z.outside) continue;
      float t = Vector3::Dot(points_[i] - z.from, z.along);
      float aside = (points_[i] - (z.from + z.along * t)).magnitude();
      if (t > -kNearJump && t < z.length + kLanding && aside < kNearJump)
        speed_[i] = std::min(speed_[i], limits.jump);
    }
  }
  for (size_t i = k; i + k < n; ++i) {
    if (lent[i]) continue;
    Vector3 a = points_[i] - points_[i - k], b = points_[i + k] - points_[i];
    float turn = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
    float curvature = std::fabs(turn) / (0.5f * (a.magnitude() + b.magnitude()) + 1e-6f);
    if (curvature > 1e-5f) speed_[i] = std::min(speed_[i], std::sqrt(limits.lateral / curvature));
  }
  next_.line = points_;
  next_.limit = speed_;
  for (size_t i = 0; i < std::min(k, n); ++i) speed_[i] = speed_[std::min(k, n - 1)];
  for (size_t i = n - 1; i-- > 0;)
    speed_[i] = std::min(
        speed_[i], std::sqrt(speed_[i + 1] * speed_[i + 1] + 2.0f * limits.braking * kSpacing));
}

float RoutePlan::SlowestAhead(size_t i, size_t n) const {
  float v = 1e9f;
  for (size_t j = i; j <= i + n && j < speed_.size(); ++j) v = std::min(v, speed_[j]);
  return speed_.empty() ? 0.0f : std::min(v, speed(i));
}

size_t RoutePlan::Nearest(Vector3 p, size_t hint, size_t reach) const {
  if (points_.empty()) return 0;
  size_t lo = hint > 5 ? hint - 5 : 0, hi = std::min(points_.size() - 1, hint + reach);
  size_t best = lo;
  float bestD = 1e18f;
  for (size_t i = lo; i <= hi; ++i) {
    float dx = points_[i].x - p.x, dz = points_[i].z - p.z;
    float d = dx * dx + dz * dz;
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

}  // namespace rr
