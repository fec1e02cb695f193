/*
 * Checks mesh building by recomputing geometry from the finished arrays. For generated and
 * combined meshes it walks the index list, crosses two edges of each triangle and compares the
 * result with a direction known to point outwards. Other tests edit the arrays by hand to see what
 * isValid() turns down, and count how often a deferred mesh calls its maker. Where triangle
 * indices are followed, isValid() is asserted first, since a bad index would read past the
 * vertices.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// Where "outside" is for a triangle with this centroid.
using Outward = std::function<Vector3(Vector3 centroid)>;

struct ShapeCase {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  Vector3 size;  // expected bounds size
  Outward outward;
};

}  // namespace

// Every generator: valid arrays, flat shading (own vertices per triangle, face
// normals), fronts wound clockwise seen from outside, bounds of the asked size.
TEST(MeshTest, GeneratorsMakeFlatShadedOutwardFacingMeshes) {
  // Enough for a convex shape around the origin: the centroid of a face, taken as a vector,
  // already points away from the middle.
  const Outward fromCentre = [](Vector3 c) { return c; };
  const ShapeCase cases[] = {
      {"box", Mesh::Box({2, 4, 6}), {2, 4, 6}, fromCentre},
      {"sphere", Mesh::Sphere(1.5f, 12, 8), {3, 3, 3}, fromCentre},
      {"cylinder", Mesh::Cylinder(0.5f, 3, 12), {1, 3, 1}, fromCentre},
      {"cone", Mesh::Cone(1.0f, 0.0f, 2, 8), {2, 2, 2}, fromCentre},
      {"cut cone", Mesh::Cone(0.5f, 1.0f, 0.4f, 12), {2, 0.4f, 2}, fromCentre},
      {"open cone", Mesh::Cone(1.0f, 0.0f, 2, 8, Color::white(), true), {2, 2, 2}, fromCentre},
      {"capsule",
       Mesh::Capsule(0.5f, 3, 12),
       {1, 3, 1},
       [](Vector3 c) { return c - Vector3(0, std::fmax(-1.0f, std::fmin(1.0f, c.y)), 0); }},
      {"torus",
       Mesh::Torus(2, 0.5f, 16, 8),
       {5, 5, 1},
       [](Vector3 c) {
         // Nearest point on the tube's centre line, a circle of radius 2 in the XY plane. A
         // centroid at (2.4, 0, 0) gives (2, 0, 0), so outward is (0.4, 0, 0); measured from the
         // origin, the inner side of the ring would come out reversed.
         Vector3 ring = Vector3(c.x, c.y, 0).normalized() * 2.0f;
         return c - ring;
       }},
      {"plane", Mesh::Plane(4, 2, 3), {4, 0, 2}, [](Vector3) { return Vector3::up(); }},
      {"terrain",
       Mesh::TerrainGrid(10, 10, 8, [](float x, float z) { return std::sin(x) + 0.3f * z; }),
       {10, 0, 10},
       [](Vector3) { return Vector3::up(); }},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_TRUE(m.isValid());
    ASSERT_GT(m.triangleCount(), 0);
    EXPECT_EQ(m.vertexCount(), m.triangleCount() * 3);
    for (int t = 0; t < m.triangleCount(); ++t) {
      Vector3 a = m.vertices()[m.triangles()[t * 3]], b = m.vertices()[m.triangles()[t * 3 + 1]],
              d = m.vertices()[m.triangles()[t * 3 + 2]];
      // The order of the operands encodes the winding: swapping two corners negates the cross
      // product, so a triangle wound the wrong way fails both checks below.
      Vector3 face = Vector3::Cross(b - a, d - a).normalized();
      Vector3 n = m.normals()[m.triangles()[t * 3]];
      // A dot product of 0.999 allows about 2.5 degrees between the stored normal and the true
      // face, which rounding stays within but smoothed normals on a coarse shape do not.
      ASSERT_GT(Vector3::Dot(face, n), 0.999f) << "triangle " << t;
      // Only the sign matters here, as the outward direction is approximate and need not be
      // parallel to the normal.
      ASSERT_GT(Vector3::Dot(face, c.outward((a + b + d) / 3.0f)), 0.0f) << "triangle " << t;
    }
    Vector3 size = m.bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    // The terrain's height comes from its sine and slope, so the 0 in its table row is not an
    // expected value. The plane's 0 is checked.
    if (c.name != "terrain") {
      EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    }
  }
}

TEST(MeshTest, TerrainFollowsTheHeightFunctionAndColoursEachTriangle) {
  // A step at x = 0: the bounds can reach both 0 and 2 only if the grid has vertices on either
  // side of it.
  auto height = [](float x, float z) { return x > 0 ? 2.0f : 0.0f * z; };
  auto colour = [](float x, float, float, Vector3) {
    return x > 0 ? Color::red() : Color::green();
  };
  auto m = Mesh::TerrainGrid(8, 8, 4, height, colour);
  // Four cells along each side with two triangles per cell make 32.
  EXPECT_EQ(m->triangleCount(), 4 * 4 * 2);
  EXPECT_NEAR(m->bounds().max().y, 2.0f, 1e-5f);
  EXPECT_NEAR(m->bounds().min().y, 0.0f, 1e-5f);
  for (int t = 0; t < m->triangleCount(); ++t) {
    // Reads corners at t * 3 without the index list, which relies on vertices being stored in
    // triangle order, three to each.
    Vector3 c = (m->vertices()[t * 3] + m->vertices()[t * 3 + 1] + m->vertices()[t * 3 + 2]) / 3.0f;
    EXPECT_EQ(m->colors()[t * 3], c.x > 0 ? Color::red() : Color::green());
  }
  // A height function that returns NaN is flattened there, never drawn as NaN.
  auto bad = Mesh::TerrainGrid(4, 4, 2, [](float, float) { return std::nanf(""); });
  for (const Vector3& v : bad->vertices()) EXPECT_TRUE(v.isFinite());
}

TEST(MeshTest, CombineBakesTransformsAndKeepsFrontsOutsideUnderMirroring) {
  auto box = Mesh::Box({1, 1, 1});
  Mesh::CombineInstance a{box.get(), Matrix4x4::Translate({10, 0, 0})};
  // A negative scale on one axis mirrors the box and reverses its winding, so Combine has to turn
  // those triangles round again.
  Mesh::CombineInstance b{box.get(), Matrix4x4::Scale({-1, 1, 1})};
  auto m = Mesh::Combine({a, b});
  ASSERT_TRUE(m->isValid());
  EXPECT_EQ(m->triangleCount(), box->triangleCount() * 2);
  EXPECT_NEAR(m->bounds().max().x, 10.5f, 1e-5f);
  for (int t = 0; t < m->triangleCount(); ++t) {
    Vector3 p0 = m->vertices()[m->triangles()[t * 3]],
            p1 = m->vertices()[m->triangles()[t * 3 + 1]],
            p2 = m->vertices()[m->triangles()[t * 3 + 2]];
    // Triangles keep the order of the instances, so the first box's worth belongs to the
    // translated copy around x = 10 and the rest to the mirrored one around the origin.
    Vector3 centre = t < box->triangleCount() ? Vector3(10, 0, 0) : Vector3::zero();
    Vector3 face = Vector3::Cross(p1 - p0, p2 - p0);
    EXPECT_GT(Vector3::Dot(face, (p0 + p1 + p2) / 3.0f - centre), 0.0f) << t;
  }
}

TEST(MeshTest, InvalidArraysAreReported) {
  Mesh m;
  EXPECT_FALSE(m.isValid());  // empty
  m.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.triangles() = {0, 1, 3};
  EXPECT_FALSE(m.isValid());  // index out of range
  m.triangles() = {0, 1, 2};
  // One colour for three vertices is refused, while no colours at all pass below, as do the
  // normals, which are never set.
  m.colors() = {Color::white()};
  EXPECT_FALSE(m.isValid());  // colours do not match the vertices
  m.colors().clear();
  EXPECT_TRUE(m.isValid());
}

// A deferred mesh is made once, by whichever reader comes first, and every reader sees
// the data an eager build would have had; a maker that hands out a shared mesh (a cache)
// keeps it whole.
TEST(MeshTest, DeferredMeshIsMadeOnceOnFirstReadWithTheSameData) {
  const auto eager = std::make_shared<Mesh>(*Mesh::Torus(2, 0.5f, 16, 8, Color::red()));
  const std::pair<const char*, std::function<void(const Mesh&)>> readers[] = {
      {"vertices", [](const Mesh& m) { (void)m.vertices(); }},
      {"bounds", [](const Mesh& m) { (void)m.bounds(); }},
      {"triangleCount", [](const Mesh& m) { (void)m.triangleCount(); }},
      {"isValid", [](const Mesh& m) { (void)m.isValid(); }},
      {"copy", [](const Mesh& m) { Mesh copy(m); }},
      {"combine",
       [](const Mesh& m) {
         (void)Mesh::Combine({{&m, Matrix4x4::identity()}});
       }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    // Counter and mesh are new for each reader, so each one gets its turn at being the first to
    // touch an unmade mesh.
    int made = 0;
    auto m = Mesh::Deferred("Torus", [&made, eager] {
      ++made;
      return eager;
    });
    EXPECT_FALSE(m->isMade());
    EXPECT_EQ(made, 0);
    read(*m);
    // The second read must find the data already there; a maker called again would raise the count
    // to 2.
    read(*m);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(m->isMade());
    EXPECT_EQ(m->vertices(), eager->vertices());
    EXPECT_EQ(m->normals(), eager->normals());
    EXPECT_EQ(m->colors(), eager->colors());
    EXPECT_EQ(m->uv(), eager->uv());
    EXPECT_EQ(m->triangles(), eager->triangles());
    EXPECT_EQ(m->bounds().center, eager->bounds().center);
    EXPECT_EQ(m->bounds().extents, eager->bounds().extents);
    // 16 x 8 quads, two triangles each, three vertices per triangle: 768. Had the arrays been
    // moved out of the shared mesh, this would be 0.
    EXPECT_EQ(eager->vertexCount(), 16 * 8 * 6);  // the cached mesh was copied, not emptied
  }
}
