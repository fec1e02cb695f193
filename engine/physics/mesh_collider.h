#pragma once
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// Triangles in the object's local space (three indices per triangle), the same arrays
// the mesh is drawn from. A concave mesh is static only; set convex to put it on a
// moving body (its convex hull is used then).
class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  bool convex() const { return convex_; }
  void setConvex(bool on);
  int vertexCount() const { return mesh_ ? static_cast<int>(mesh_->vertices.size()) : 0; }
  int triangleCount() const { return mesh_ ? static_cast<int>(mesh_->triangles.size() / 3) : 0; }

  struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
  };

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override { return {}; }
  bool isConcave() const override { return !convex_; }

 private:
  std::shared_ptr<const MeshData> mesh_;  // shared with the shapes built from it
  bool convex_ = false;
};

}  // namespace engine
