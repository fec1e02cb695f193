#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"

namespace rr {

struct LevelMap;

// What a bike holds, for planning a ride on it.
struct RideLimits {
  float lateral = 6.0f;       // m/s² of turn it holds without sliding out
  float braking = 5.0f;       // m/s² it sheds braking in a straight line
  float topSpeed = 100.0f;    // m/s
  float nearBlocker = 30.0f;  // m/s past something that ends the ride
  float jump = 30.0f;         // m/s onto a ramp
};

// The line to ride: a smooth curve on the ground from the bike through every ring still
// to take, bent round whatever stands near it, sampled every metre, with the fastest
// speed at each sample from which the bike can still brake for every turn after it.
class RoutePlan {
 public:
  static constexpr float kSpacing = 1.0f;  // metres between samples

  // `via`, when given, is a point to pass on the way to the first ring.
  void Build(engine::Vector3 from, engine::Vector3 heading,
             const std::vector<engine::Vector3>& rings, const LevelMap& map,
             const RideLimits& limits, const engine::Vector3* via = nullptr);

  bool empty() const { return points_.empty(); }
  size_t size() const { return points_.size(); }
  engine::Vector3 point(size_t i) const { return points_[std::min(i, points_.size() - 1)]; }
  float speed(size_t i) const { return speed_[std::min(i, speed_.size() - 1)]; }
  // The lowest speed over the samples from i to i + n.
  float SlowestAhead(size_t i, size_t n) const;
  // The sample nearest to `p` among those from `hint` - 5 to `hint` + `reach`.
  size_t Nearest(engine::Vector3 p, size_t hint, size_t reach = 80) const;
  // The sample of the first ring: passing it without the ring counting means it was missed.
  size_t firstRingSample() const { return firstRing_; }

 private:
  void bendRound(const LevelMap& map, const std::vector<size_t>& fixed);
  void bend(size_t i, engine::Vector3 towards, float amount, float length,
            const std::vector<size_t>& fixed, std::vector<engine::Vector3>& offset) const;
  void planSpeeds(const RideLimits& limits, const LevelMap& map);

  std::vector<engine::Vector3> points_;
  std::vector<float> speed_;
  size_t firstRing_ = 0;

  // What the last plan worked out. The next one, from a little further on with the same
  // rings ahead, takes what it would work out from the same inputs to the bit: a piece
  // between the same two knots with the same directions, the blockers near a sample in
  // the same place, a sample's speed limit where it and its neighbours lie the same.
  // Matches are looked for counted from the line's end, where the lines agree.
  struct Memo {
    struct Piece {
      float key[12];                // both knots and their directions
      size_t first = 0, count = 0;  // the samples between the knots, in `samples`
      bool endsOnKnot = false;      // the knot follows them as a sample of its own
    };
    const LevelMap* map = nullptr;
    RideLimits limits;
    std::vector<Piece> pieces;
    std::vector<engine::Vector3> samples;
    std::vector<engine::Vector3> pulled;  // the line after the swerves onto coins
    std::vector<size_t> nearFirst;        // each of its samples' blockers, in `near`
    std::vector<int> near;
    std::vector<engine::Vector3> line;  // the line planned
    std::vector<float> limit;           // each sample's speed before braking ahead
    void clear() {
      pieces.clear();
      samples.clear();
      pulled.clear();
      nearFirst.clear();
      near.clear();
      line.clear();
      limit.clear();
    }
  };
  Memo memo_, next_;
  bool memoUsable_ = false;
};

}  // namespace rr
