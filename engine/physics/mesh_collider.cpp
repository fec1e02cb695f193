/*
 * Checks and stores a triangle mesh and turns it into a Bullet shape on request. SetMesh and
 * setConvex change what the shape depends on and then call shapeChanged; makeShape builds either a
 * convex hull, which copies scaled points, or a triangle shape that reads the stored arrays in
 * place and shares their ownership.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/physics/physics_state.h"

namespace engine {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads the vertices in place");

// Bullet reads the triangles where they lie, so the shape keeps the data alive.
class TriangleMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base gets the raw pointer before arrays_ takes ownership; moving the unique_ptr does not
  // move the object it points to.
  TriangleMeshShape(std::shared_ptr<const MeshCollider::MeshData> data,
                    std::unique_ptr<btTriangleIndexVertexArray> arrays, bool buildNow)
      : btBvhTriangleMeshShape(arrays.get(), true, buildNow),
        data_(std::move(data)),
        arrays_(std::move(arrays)) {}

 private:
  std::shared_ptr<const MeshCollider::MeshData> data_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
};

}  // namespace

// The checks come before mesh_ is touched, so a refused call keeps the previous mesh. An empty
// vertex list fails at the first index.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  if (triangles.empty() || triangles.size() % 3 != 0)
    return refuse("the triangle list", "a non-empty multiple of three indices");
  for (const Vector3& v : vertices)
    if (!v.isFinite()) return refuse("every vertex", "finite");
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      return refuse("every triangle index", "within the vertex list");
  // A fresh MeshData each time: shapes built earlier go on reading the old one.
  auto data = std::make_shared<MeshData>();
  data->vertices = std::move(vertices);
  data->triangles = std::move(triangles);
  mesh_ = std::move(data);
  shapeChanged();
}

void MeshCollider::setConvex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vector3 scale) const {
  if (!mesh_) return nullptr;  // nothing to collide with until a mesh is set
  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    // `false` puts off the bounds update, which recalcLocalAabb then does once for the whole hull.
    for (const Vector3& v : mesh_->vertices)
      hull->addPoint(physics_detail::toBt(Vector3::Scale(v, scale)), false);
    // Bullet pads hulls by their margin; keep the pad thin so things rest on the mesh.
    hull->setMargin(0.01f);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  // Bullet's array class takes non-const pointers, hence the casts on shared const data.
  auto* tris = const_cast<int*>(mesh_->triangles.data());
  auto* verts = const_cast<float*>(&mesh_->vertices.data()->x);
  auto arrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh_->triangles.size() / 3), tris, static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh_->vertices.size()), verts, static_cast<int>(sizeof(Vector3)));
  // A scale within 1e-6 of one on each axis, such as 1.0000005, counts as unit: the constructor
  // builds the tree and no scaling is set.
  bool unit = std::fabs(scale.x - 1) < 1e-6f && std::fabs(scale.y - 1) < 1e-6f &&
              std::fabs(scale.z - 1) < 1e-6f;
  auto shape = std::make_unique<TriangleMeshShape>(mesh_, std::move(arrays), unit);
  if (!unit) shape->setLocalScaling(physics_detail::toBt(scale));  // builds the tree scaled
  return shape;
}

}  // namespace engine
