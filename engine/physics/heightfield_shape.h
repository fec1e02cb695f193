#pragma once
// The terrain's Bullet shape. It keeps its heights alive (Bullet reads them where they
// lie) and casts rays itself: the same cells, triangles, order and arithmetic as Bullet's
// ray test through a heightfield, so the same hits, without that test's per-call set-up,
// virtual height lookups and callback layers. A wheel casts two such rays every step.
// Likewise it hands out the triangles under a box as Bullet's own walk does (same cells,
// triangles, order, indices and height cull), reading heights directly: every part of a
// body resting over the terrain asks for them every step.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_detail {

class HeightfieldShape : public btHeightfieldTerrainShape {
 public:
  // heights[z * resX + x], between lo and hi; no flipped or alternating cell diagonals.
  HeightfieldShape(std::shared_ptr<const std::vector<float>> heights, int resX, int resZ, float lo,
                   float hi);

  // As btCollisionWorld::rayTestSingle for this shape on `object`, placed at `pose`.
  void rayTest(const btTransform& rayFrom, const btTransform& rayTo,
               const btCollisionObject* object, const btTransform& pose,
               btCollisionWorld::RayResultCallback& result) const;

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

 private:
  void vertex(int x, int z, btVector3& v) const;

  std::shared_ptr<const std::vector<float>> heights_;
};

}  // namespace engine::physics_detail
