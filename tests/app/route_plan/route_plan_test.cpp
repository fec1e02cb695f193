#include "app/route_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/level_map.h"

using namespace engine;

namespace rr {
namespace {

// A level with what bends and slows a line: blockers beside the way, coins near it, a ramp
// between two rings.
LevelMap SampleMap() {
  LevelMap map;
  const Vector3 blockers[] = {{3.5f, 0, 16}, {-2, 0, 26}, {12, 0, 40},  {-6, 0, 95},
                              {30, 0, 150},  {3, 0, 210}, {-20, 0, 260}};
  for (Vector3 b : blockers) map.byX.push_back({b, 1.5f, static_cast<int>(map.byX.size())});
  std::sort(map.byX.begin(), map.byX.end(),
            [](const auto& a, const auto& b) { return a.centre.x < b.centre.x; });
  map.maxRadius = 1.5f;
  map.jumps.push_back({{8, 0, 172}, {9, 0, 180}});
  for (float z = 20; z < 300; z += 23) map.coins.push_back({1.2f + 0.02f * z, 0, z});
  return map;
}

void ExpectSameLine(const RoutePlan& got, const RoutePlan& fresh, int step) {
  ASSERT_EQ(got.size(), fresh.size()) << "plan " << step;
  EXPECT_EQ(got.firstRingSample(), fresh.firstRingSample()) << "plan " << step;
  for (size_t i = 0; i < fresh.size(); ++i) {
    Vector3 a = got.point(i), b = fresh.point(i);
    float va = got.speed(i), vb = fresh.speed(i);
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "plan " << step << " sample " << i;
    ASSERT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << "plan " << step << " speed " << i;
  }
}

// The pilot plans again and again from a little further on: each plan, built by a plan
// that remembers the last one, is the one a plan built afresh gives, to the bit, whether
// a ring was taken, the line was rejoined through a point or the map changed.
TEST(RoutePlan, EveryPlanIsWhatAFreshOneGives) {
  const LevelMap map = SampleMap(), other = SampleMap();
  std::vector<Vector3> rings = {{0, 1, 60}, {10, 1, 120}, {8, 1, 200}, {-15, 1, 280}, {5, 1, 330}};
  RideLimits limits;
  RoutePlan kept;
  int step = 0;
  auto plan = [&](Vector3 from, Vector3 heading, const LevelMap& m, const Vector3* via) {
    kept.Build(from, heading, rings, m, limits, via);
    RoutePlan fresh;
    fresh.Build(from, heading, rings, m, limits, via);
    ExpectSameLine(kept, fresh, step++);
  };
  plan({0, 0, 0}, {0, 0, 1}, map, nullptr);
  plan({0.3f, 0, 4.1f}, {0.05f, 0, 1}, map, nullptr);
  Vector3 via{1.0f, 0, 30.0f};
  plan({2.5f, 0, 12.0f}, {0.2f, 0, 1}, map, &via);
  rings.erase(rings.begin());
  plan({0.4f, 0, 61.0f}, {0.1f, 0, 1}, map, nullptr);
  limits.lateral = 5.0f;
  plan({0.9f, 0, 70.0f}, {0.1f, 0, 1}, map, nullptr);
  plan({1.1f, 0, 72.0f}, {0.1f, 0, 1}, other, nullptr);
  rings.erase(rings.begin(), rings.begin() + 2);
  plan({-14.0f, 0, 281.0f}, {0.2f, 0, 1}, other, nullptr);
}

}  // namespace
}  // namespace rr
