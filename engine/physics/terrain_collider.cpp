/*
 * Keeps a grid of heights, builds Bullet's heightfield from it and answers height queries from the
 * same samples. SetHeights has to succeed first: until then there is no shape, and SampleHeight
 * returns the object's own height. The bounds found there feed both the shape and its offset, so
 * the two must stay in agreement.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/heightfield_shape.h"
#include "engine/physics/physics_state.h"

namespace engine {

bool TerrainCollider::SetHeights(int resolutionX, int resolutionZ, Vector2 size,
                                 std::vector<float> heights) {
  if (resolutionX < 2 || resolutionZ < 2) {
    refuse("the resolution", "at least 2 by 2");
    return false;
  }
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0 || size.y <= 0) {
    refuse("the size", "positive");
    return false;
  }
  // Multiplied as size_t, since two large int resolutions could overflow.
  if (heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ)) {
    refuse("the height list", "resolutionX × resolutionZ long");
    return false;
  }
  float lo = heights[0], hi = heights[0];
  for (float h : heights) {
    if (!std::isfinite(h)) {
      refuse("every height", "finite");
      return false;
    }
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  // Nothing is stored until every check has passed, so a refusal leaves the old terrain whole.
  resX_ = resolutionX;
  resZ_ = resolutionZ;
  size_ = size;
  minHeight_ = lo;
  maxHeight_ = std::max(hi, lo + 1e-3f);  // a perfectly flat field still needs a box
  // A new list replaces the pointer rather than the contents, so shapes built earlier keep the
  // heights they were made with.
  heights_ = std::make_shared<const std::vector<float>>(std::move(heights));
  shapeChanged();
  return true;
}

Vector3 TerrainCollider::shapeOffset() const {
  // Bullet centres the field on its bounds; our origin is its corner at the lowest x, z.
  return {size_.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, size_.y * 0.5f};
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vector3 scale) const {
  if (!heights_) return nullptr;
  auto shape = std::make_unique<physics_detail::HeightfieldShape>(heights_, resX_, resZ_,
                                                                  minHeight_, maxHeight_);
  // Samples lie one unit apart before scaling, and n samples have n - 1 gaps: 5 over 100 m makes
  // each cell 25 m wide.
  shape->setLocalScaling(btVector3(size_.x / static_cast<float>(resX_ - 1) * scale.x, scale.y,
                                   size_.y / static_cast<float>(resZ_ - 1) * scale.z));
  shape->buildAccelerator();
  return shape;
}

float TerrainCollider::SampleHeight(float worldX, float worldZ) const {
  const Transform* t = transform();
  Vector3 origin = t ? t->position() : Vector3();
  if (!heights_) return origin.y;
  Vector3 s = t ? t->lossyScale() : Vector3::one();
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  float gx = (worldX - origin.x) / (size_.x * s.x) * static_cast<float>(resX_ - 1);
  float gz = (worldZ - origin.z) / (size_.y * s.z) * static_cast<float>(resZ_ - 1);
  // A zero scale divides by zero above. The result must be caught here, because clamp wouldn't
  // remove a NaN and converting one to int is undefined.
  if (!std::isfinite(gx) || !std::isfinite(gz)) return origin.y;
  gx = std::clamp(gx, 0.0f, static_cast<float>(resX_ - 1));
  gz = std::clamp(gz, 0.0f, static_cast<float>(resZ_ - 1));
  // Stops one short of the last sample so that ix + 1 exists. At the far edge of 5 samples gx is
  // 4, giving ix 3 and fx 1.
  int ix = std::min(static_cast<int>(gx), resX_ - 2);
  int iz = std::min(static_cast<int>(gz), resZ_ - 2);
  float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  const std::vector<float>& h = *heights_;
  auto at = [&](int x, int z) { return h[static_cast<size_t>(z) * resX_ + x]; };
  float h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1), h11 = at(ix + 1, iz + 1);
  // Each cell splits along the diagonal from (x+1, z) to (x, z+1), as Bullet's triangles do.
  float y = fx + fz <= 1.0f ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                            : h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
  return origin.y + y * s.y;
}

}  // namespace engine
