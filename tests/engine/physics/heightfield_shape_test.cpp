#include "engine/physics/heightfield_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using engine::physics_detail::HeightfieldShape;

// The terrain's own ray test must find exactly what Bullet's finds through the same
// shape (hit or not, same fraction and normal to the bit): wheels stand on it.
TEST(HeightfieldShapeTest, RaysHitExactlyWhatBulletsRayTestHits) {
  const int resX = 40, resZ = 30;
  auto heights = std::make_shared<std::vector<float>>(resX * resZ);
  for (int z = 0; z < resZ; ++z)
    for (int x = 0; x < resX; ++x)
      (*heights)[z * resX + x] =
          1.5f * std::sin(x * 0.4f) * std::cos(z * 0.3f) + 0.3f * ((x * z) % 3);
  HeightfieldShape shape(heights, resX, resZ, -1.5f, 2.1f);
  shape.setLocalScaling(btVector3(2.0f, 1.5f, 1.25f));  // cells of 2 × 1.25, heights × 1.5
  btCollisionObject object;
  object.setCollisionShape(&shape);
  const btTransform pose(btQuaternion::getIdentity(), btVector3(3, -1, 7));
  object.setWorldTransform(pose);
  const btVector3 half(resX - 1.0f, 0.0f, (resZ - 1) * 1.25f / 2);

  auto lane = [](float v, float first, float cell) {
    return first + std::round((v - first) / cell) * cell;
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  enum Kind { Wheel, OnLane, OnCorner, Long, Flat, Upward, Outside, Tiny, kKinds };
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const Kind kind = static_cast<Kind>(i % kKinds);
    btVector3 a = pose.getOrigin() + btVector3(u(rng) * half.x(), u(rng) * 3, u(rng) * half.z());
    btVector3 d(u(rng) * 0.05f, -0.5f, u(rng) * 0.05f);
    switch (kind) {
      case Wheel:
        break;
      case OnLane:
        a.setX(lane(a.x(), pose.getOrigin().x() - half.x(), 2.0f));
        d = {u(rng) * 0.3f, -0.5f, 0};
        break;
      case OnCorner:
        a.setX(lane(a.x(), pose.getOrigin().x() - half.x(), 2.0f));
        a.setZ(lane(a.z(), pose.getOrigin().z() - half.z(), 1.25f));
        d = {0, -0.5f, 0};
        break;
      case Long:
        d = {u(rng) * 30, u(rng) * 5, u(rng) * 30};
        break;
      case Flat:
        d = {u(rng) * 4, u(rng) * 0.01f, u(rng) * 4};
        break;
      case Upward:
        d = {u(rng) * 0.5f, 0.5f, u(rng) * 0.5f};
        break;
      case Outside:
        a += btVector3(half.x() * 2.5f, 0, 0);
        d = {-half.x() * 2, -1, 0};
        break;
      case Tiny:
        d *= 1e-4f;
        break;
      case kKinds:
        break;
    }
    btTransform from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), a + d);
    btCollisionWorld::ClosestRayResultCallback theirs(a, a + d), ours(a, a + d);
    btCollisionWorld::rayTestSingle(from, to, &object, &shape, pose, theirs);
    shape.rayTest(from, to, &object, pose, ours);
    ASSERT_EQ(ours.hasHit(), theirs.hasHit()) << "ray " << i << " kind " << kind;
    if (!theirs.hasHit()) continue;
    ++hits;
    ASSERT_EQ(std::memcmp(&ours.m_closestHitFraction, &theirs.m_closestHitFraction, 4), 0)
        << "ray " << i << " kind " << kind;
    ASSERT_EQ(std::memcmp(&ours.m_hitNormalWorld, &theirs.m_hitNormalWorld, 12), 0)
        << "ray " << i << " kind " << kind;
  }
  EXPECT_GT(hits, 2500);
}
