/*
 * Checks what rays find and where colliders of different shapes really are. Raycasts are tried
 * against layers, trigger settings, distances and bodies made of several parts. Terrain and mesh
 * surfaces are compared with heights worked out by hand, and bad data must leave the old surface
 * in place. Other tests drop bodies to see where they settle, and move static colliders to see
 * that the next query and the next steps follow.
 */
#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// The top argument is the height of the upper face, which a ray from above meets; the box is 1
// tall, so its centre lies 0.5 lower.
GameObject* slab(const char* name, float top, int layer, bool trigger = false) {
  GameObject* g = PhysicsTest::box(name, {0, top - 0.5f, 0}, {4, 1, 4}, trigger);
  g->layer = layer;
  return g;
}

}  // namespace

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderAndRespectsMasksAndTriggers) {
  slab("near", -5, 0);
  slab("middle", -10, 8);
  slab("far", -15, 9);
  slab("mist", -3, 0, true);
  slab("hidden", -1, 2);  // on the ignore-raycast layer
  struct Case {
    const char* name;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // nullptr: no hit
    float distance;
  };
  const auto global = QueryTriggerInteraction::UseGlobal;
  const auto ignore = QueryTriggerInteraction::Ignore;
  // A hit's distance is the depth of the slab's top below the ray's start at y = 0. Clearing bit 0
  // drops near and mist, both on layer 0, so middle on layer 8 comes first. A range of 2.5 ends
  // short of mist at 3.
  const Case cases[] = {
      {"triggers count by default", 100, Physics::DefaultRaycastLayers, global, "mist", 3},
      {"ignore triggers", 100, Physics::DefaultRaycastLayers, ignore, "near", 5},
      {"skip layer 0", 100, ~1 & Physics::DefaultRaycastLayers, global, "middle", 10},
      {"only layer 9", 100, 1 << 9, global, "far", 15},
      {"every layer", 100, Physics::AllLayers, global, "hidden", 1},
      {"too short", 2.5f, Physics::DefaultRaycastLayers, global, nullptr, 0},
      {"endless", Mathf::Infinity, 1 << 9, global, "far", 15},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2, yet maxDistance and hit.distance count world units: mist is
    // still 3 away.
    bool got =
        Physics::Raycast({0.3f, 0, 0.2f}, {0, -2, 0}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expect != nullptr) << c.name;
    if (!got) continue;
    EXPECT_EQ(hit.gameObject()->name, c.expect) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_EQ(hit.point, Vector3(0.3f, -c.distance, 0.2f)) << c.name;
    EXPECT_GT(hit.normal.y, 0.999f) << c.name;
  }
  // The global setting affects queries that leave the choice to it; an explicit Collide still
  // finds mist.
  Physics::queriesHitTriggers = false;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.gameObject()->name, "near");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject()->name, "mist");

  auto all = Physics::RaycastAll({0, 0, 0}, Vector3::down(), 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide);
  std::vector<std::string> names;
  for (const auto& h : all) names.push_back(h.gameObject()->name);
  // Nearest first, not in order of creation.
  EXPECT_EQ(names, (std::vector<std::string>{"hidden", "mist", "near", "middle", "far"}));

  // A direction with no length or with a NaN in it counts as a miss, and so does a negative range.
  for (Vector3 dir : {Vector3::zero(), Vector3(std::nanf(""), -1, 0)})
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, dir, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit, -1.0f));
}

TEST_F(PhysicsTest, RaycastFiltersEachPartOfABodyByItsOwnLayer) {
  GameObject* root = GameObject::Create("body");
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  GameObject* top = box("top", {0, -2, 0}, {2, 1, 2});
  top->transform()->SetParent(root->transform());
  top->layer = 5;
  GameObject* bottom = box("bottom", {0, -4, 0}, {2, 1, 2});
  bottom->transform()->SetParent(root->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject(), top);
  EXPECT_EQ(hit.rigidbody(), rb);
  // The collider is the part that was hit, while rigidbody and transform belong to the body
  // carrying it.
  EXPECT_EQ(hit.transform(), root->transform());
  // Masking out layer 5 removes just the upper part, so the ray goes on to bottom although both
  // belong to one body.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit, 100, ~(1 << 5)));
  EXPECT_EQ(hit.collider->gameObject(), bottom);
}

TEST_F(PhysicsTest, TerrainSampleHeightFollowsTheSurfaceRaysHit) {
  GameObject* g = GameObject::Create("Terrain");
  g->transform()->setPosition({-40, 3, 10});
  g->transform()->setLocalScale({2, 1.5f, 2});
  const int rx = 17, rz = 11;
  std::vector<float> h(rx * rz);
  Random::InitState(7);
  for (float& v : h) v = Random::Range(0.0f, 4.0f);
  auto* t = g->AddComponent<TerrainCollider>();
  // The local size 32 x 20 becomes 64 x 40 with the scale, so the field spans x from -40 to 24 and
  // z from 10 to 50. A height h ends up at 3 + 1.5 h.
  ASSERT_TRUE(t->SetHeights(rx, rz, {32, 20}, h));
  // Corner sample: origin plus the first height, scaled.
  EXPECT_NEAR(t->SampleHeight(-40, 10), 3 + h[0] * 1.5f, 1e-4f);
  EXPECT_NEAR(t->SampleHeight(-40 + 64, 10 + 40), 3 + h.back() * 1.5f, 1e-4f);
  for (int i = 0; i < 200; ++i) {
    float x = Random::Range(-39.9f, 23.9f), z = Random::Range(10.1f, 49.9f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 50, z}, Vector3::down(), hit)) << x << "," << z;
    EXPECT_EQ(hit.collider, t);
    // Inside a cell the two agree only if SampleHeight interpolates over the same triangles as the
    // collision surface.
    EXPECT_NEAR(hit.point.y, t->SampleHeight(x, z), 2e-3f) << x << "," << z;
  }
  EXPECT_NEAR(t->SampleHeight(-1000, -1000), t->SampleHeight(-40, 10), 1e-5f) << "clamped";

  // Bad data is refused and the old field stays.
  EXPECT_FALSE(t->SetHeights(1, 5, {10, 10}, std::vector<float>(5)));
  // A single NaN rejects the whole field, and in the next call three heights are too few for 2 x
  // 2.
  EXPECT_FALSE(t->SetHeights(2, 2, {10, 10}, {0, 0, std::nanf(""), 0}));
  EXPECT_FALSE(t->SetHeights(2, 2, {10, 10}, {0, 0, 0}));
  EXPECT_EQ(t->resolutionX(), rx);
  EXPECT_TRUE(warned("'Terrain'"));
}

TEST_F(PhysicsTest, EveryShapeRestsWhereItsSizeAndScaleSay) {
  box("ground", {0, -0.5f, 0}, {200, 1, 200});
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    Vector3 scale;
    float restY;  // of the object's origin
    bool rolls = false;
  };
  std::vector<Vector3> hull;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.25f, 0.25f})
      for (float z : {-0.5f, 0.5f}) hull.push_back({x, y, z});
  // restY is the distance from the origin down to the lowest point after scaling: 0.3 x 2 = 0.6
  // for the scaled box, 1 + 0.5 = 1.5 for the offset one and 0.5 x 3 = 1.5 for the stretched
  // sphere.
  const Case cases[] = {
      {"box",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->setSize({1, 0.6f, 1});
       },
       {1, 1, 1},
       0.3f},
      {"box scaled",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->setSize({1, 0.6f, 1});
       },
       {2, 2, 2},
       0.6f},
      {"box offset",
       [](GameObject* g) {
         auto* b = g->AddComponent<BoxCollider>();
         b->setSize({1, 1, 1});
         b->setCenter({0, -1, 0});
       },
       {1, 1, 1},
       1.5f},
      {"sphere",
       [](GameObject* g) { g->AddComponent<SphereCollider>()->setRadius(0.7f); },
       {1, 1, 1},
       0.7f},
      {"sphere scaled by its widest axis",
       [](GameObject* g) { g->AddComponent<SphereCollider>()->setRadius(0.5f); },
       {1, 3, 1},
       1.5f},
      {"capsule lying along x",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->setRadius(0.4f);
         c->setHeight(3);
         c->setDirection(CapsuleCollider::X);
       },
       {1, 1, 1},
       0.4f,
       true},
      {"convex mesh",
       [&](GameObject* g) {
         auto* m = g->AddComponent<MeshCollider>();
         m->setConvex(true);
         // The indices name one triangle, but the convex shape is expected to span all eight
         // points, whose half height 0.25 is the rest height.
         m->SetMesh(hull, {0, 1, 2});
       },
       {1, 1, 1},
       0.25f},
  };
  float x = -80;
  std::vector<std::pair<const Case*, GameObject*>> made;
  for (const Case& c : cases) {
    GameObject* g = GameObject::Create(c.name);
    g->transform()->setPosition({x += 10, 3, 0});
    g->transform()->setLocalScale(c.scale);
    c.add(g);
    g->AddComponent<Rigidbody>();
    made.push_back({&c, g});
  }
  seconds(4);
  for (auto [c, g] : made) {
    EXPECT_NEAR(g->transform()->position().y, c->restY, 0.03f) << c->name;
    // The right height could be met in passing, so a low speed must show that the body has
    // settled. The lying capsule is exempt because it may keep rolling.
    if (!c->rolls) {
      EXPECT_LT(g->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f) << c->name;
    }
  }
}

TEST_F(PhysicsTest, TriangleMeshesAreStaticGroundAndRefuseBadData) {
  GameObject* g = GameObject::Create("ramp");
  g->transform()->setPosition({0, 1, 0});
  auto* m = g->AddComponent<MeshCollider>();
  // A 10 x 10 slope rising 5 along +z.
  m->SetMesh({{-5, 0, 0}, {5, 0, 0}, {-5, 5, 10}, {5, 5, 10}}, {0, 2, 1, 1, 2, 3});
  RaycastHit hit;
  // At z = 4 the slope is 4 x 5 / 10 = 2 above the object, which itself is at y = 1. Rising 5 over
  // 10 gives the normal (0, 2, -1) / √5.
  ASSERT_TRUE(Physics::Raycast({1, 20, 4}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, 1 + 2.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f / std::sqrt(5.0f), 1e-3f);

  m->SetMesh({{0, 0, 0}}, {0, 0, 3});  // index out of range
  // Two indices make no triangle. Both refused calls leave the first mesh, so its two triangles
  // remain.
  m->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
  EXPECT_EQ(m->triangleCount(), 2);
  EXPECT_TRUE(warned("'ramp'"));

  // Under a moving body a concave mesh is left out, with a word why.
  GameObject* bodyObj = GameObject::Create("cart");
  bodyObj->transform()->setPosition({30, 0, 0});
  bodyObj->AddComponent<Rigidbody>()->setUseGravity(false);
  bodyObj->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
  // The ray would cross the triangle at y = 0 if the mesh took part.
  EXPECT_FALSE(Physics::Raycast({30, 5, 0}, Vector3::down(), hit, 10));
  EXPECT_TRUE(warned("static only"));
}

// Static colliders are not polled: their transforms say when they or a parent moved, and
// queries and steps see the new place.
TEST_F(PhysicsTest, MovedStaticCollidersAreSeenWhereverTheMoveCameFrom) {
  GameObject* holder = GameObject::Create("holder");
  GameObject* shelf = box("shelf", {0, 0, 0}, {2, 0.2f, 2});
  shelf->transform()->SetParent(holder->transform());
  Rigidbody* crate = ball("crate", {0, 0.7f, 0}, 0.5f);
  seconds(1.0f);
  ASSERT_NEAR(crate->transform()->position().y, 0.6f, 0.05f) << "rests on the shelf";
  // Casts at z = 5, clear of the crate at z = 0, and returns -100 for no hit.
  auto topAt = [](float x) {
    RaycastHit hit;
    bool got = Physics::Raycast({x, 10, 5}, Vector3::down(), hit, 20.0f);
    return got ? hit.point.y : -100.0f;
  };
  EXPECT_EQ(topAt(0), -100.0f);

  shelf->transform()->setPosition({0, 1, 5});
  EXPECT_NEAR(topAt(0), 1.1f, 1e-3f) << "its own move, seen by the next query";
  holder->transform()->setPosition({3, 0, 0});
  EXPECT_NEAR(topAt(3), 1.1f, 1e-3f) << "a parent's move";
  EXPECT_EQ(topAt(0), -100.0f);
  // Passing false keeps the local position. That is still (0, 1, 5), set while the holder stood at
  // the origin, so the shelf jumps from x = 3 back to 0.
  shelf->transform()->SetParent(nullptr, false);
  EXPECT_NEAR(topAt(0), 1.1f, 1e-3f) << "a new parent";

  // The crate was at rest and has to start moving again; a second of free fall from 0.6 takes it
  // to about -4.3.
  seconds(1.0f);
  EXPECT_LT(crate->transform()->position().y, -1.0f) << "the crate fell once its shelf left";

  // Moved, then gone before anything looked: nothing left behind to read.
  shelf->transform()->setPosition({0, 2, 5});
  Destroy(shelf);
  // No frame runs between the Destroy and this ray, so the collider must be out of queries at
  // once. The steps that follow try the same on the simulation.
  EXPECT_EQ(topAt(0), -100.0f);
  seconds(0.1f);
}
