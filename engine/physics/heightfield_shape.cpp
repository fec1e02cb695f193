/*
 * Answers rays and box queries against a terrain grid by reading the height samples directly. A
 * ray is brought into the shape's space and then into grid units, where walkCells steps from cell
 * to cell; each cell hands two triangles to crossTriangle. The nearest fraction so far is carried
 * through the walk, so farther triangles drop out early. A box query turns the box into a range of
 * cells and culls them by height before building corners. Both paths take their corners from
 * vertex and leave other grid layouts to Bullet.
 */
#include "engine/physics/heightfield_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Bullet's ray test against one triangle (no flags): calls report(normal, fraction) when
// the segment crosses it nearer than hitFraction, which report's answer then replaces.
template <typename Report>
void crossTriangle(const btVector3& from, const btVector3& to, const btVector3& v0,
                   const btVector3& v1, const btVector3& v2, float& hitFraction, Report&& report) {
  const btVector3 v10 = v1 - v0, v20 = v2 - v0;
  btVector3 normal = v10.cross(v20);
  const float dist = v0.dot(normal);
  float distA = normal.dot(from);
  distA -= dist;
  float distB = normal.dot(to);
  distB -= dist;
  // distA and distB are the ends' plane distances times the normal's length. Ends on one side stop
  // here, as does an end on the plane or a triangle without area, whose zero normal makes both 0.
  if (distA * distB >= 0.0f) return;
  // The normal's length cancels out: 2 and -6 give 2 / 8 = 0.25.
  const float fraction = distA / (distA - distB);
  // Written as a negation so that a NaN fraction is rejected too; the edge tests below do the
  // same.
  if (!(fraction < hitFraction)) return;
  // Points on an edge count: the tolerance grows with the triangle.
  float tolerance = normal.length2();
  // The three edge products below add up to the normal's squared length; each may fall below zero
  // by 1/10000 of that.
  tolerance *= -0.0001f;
  btVector3 point;
  point.setInterpolate3(from, to, fraction);
  const btVector3 v0p = v0 - point, v1p = v1 - point;
  if (!(v0p.cross(v1p).dot(normal) >= tolerance)) return;
  const btVector3 v2p = v2 - point;
  if (!(v1p.cross(v2p).dot(normal) >= tolerance)) return;
  if (!(v2p.cross(v0p).dot(normal) >= tolerance)) return;
  normal.normalize();
  // The reported normal points to the side the segment starts on.
  hitFraction = report(distA <= 0.0f ? -normal : normal, fraction);
}

// The grid cells under a segment in grid units, in the order Bullet's grid walk visits
// them (its arithmetic included, as where a lane is crossed decides the order).
template <typename Cell>
void walkCells(const btVector3& begin, const btVector3& end, int width, int length, Cell&& cell) {
  if (begin.distance(end) < 0.0001f) return;  // too short to hit anything
  float dx = end.x() - begin.x(), dz = end.z() - begin.z();
  const float flat = std::sqrt(dx * dx + dz * dz);
  if (flat < 0.0001f) {
    dx = dz = 0.0f;  // vertical: its one cell
  } else {
    dx /= flat;
    dz /= flat;
  }
  const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  const int stepZ = dz > 0 ? 1 : dz < 0 ? -1 : 0;
  const float never = 9999999.0f;
  // Ground distance travelled between two lanes: with dx = 0.5 the x lanes are crossed 2 apart.
  const float deltaX = stepX != 0 ? 1.0f / std::fabs(dx) : never;
  const float deltaZ = stepZ != 0 ? 1.0f / std::fabs(dz) : never;
  // Distance to the first lane ahead: from 2.25 with delta 2, going up gives 0.75 * 2 = 1.5, going
  // down 0.25 * 2 = 0.5.
  auto firstCross = [&](int step, float at, float delta) {
    if (step == 0) return never;
    return (step == 1 ? std::ceil(at) - at : at - std::floor(at)) * delta;
  };
  float crossX = firstCross(stepX, begin.x(), deltaX);
  float crossZ = firstCross(stepZ, begin.z(), deltaZ);
  int x = static_cast<int>(std::floor(begin.x()));
  int z = static_cast<int>(std::floor(begin.z()));
  // Starting on a lane: the cell behind it is not on the way.
  if (crossX == 0.0f) {
    crossX += deltaX;
    // From exactly 3.0 going down, floor gives cell 3, but the segment enters cell 2.
    if (stepX == -1) --x;
  }
  if (crossZ == 0.0f) {
    crossZ += deltaZ;
    if (stepZ == -1) --z;
  }
  while (true) {
    const int cx = x, cz = z;
    float param;
    // On a tie z moves first. A vertical segment has both crossings at `never`, so it reports one
    // cell and then ends.
    if (crossX < crossZ) {
      x += stepX;
      param = crossX;
      crossX += deltaX;
    } else {
      z += stepZ;
      param = crossZ;
      crossZ += deltaZ;
    }
    // Cells off the grid are passed over without stopping, as the segment may enter the grid
    // later.
    if (cx >= 0 && cz >= 0 && cx < width && cz < length) cell(cx, cz);
    // Tested after the cell, so the one holding the end is still reported: from x 0.5 to 2.5 flat
    // is 2, and cells 0, 1 and 2 come with param 0.5, 1.5 and 2.5.
    if (param > flat) return;
  }
}

}  // namespace

// The base is built before heights_, so it takes the data pointer while the argument still owns
// the vector; moving the shared_ptr leaves the samples where they are.
HeightfieldShape::HeightfieldShape(std::shared_ptr<const std::vector<float>> heights, int resX,
                                   int resZ, float lo, float hi)
    : btHeightfieldTerrainShape(resX, resZ, heights->data(), lo, hi, 1, false),
      heights_(std::move(heights)) {}

// Centres the grid on the shape's origin: 5 samples across make m_width 4, so x runs from -2 to 2
// before scaling. Callers keep x and z inside the sample grid.
void HeightfieldShape::vertex(int x, int z, btVector3& v) const {
  const float h = m_heightfieldDataFloat[z * m_heightStickWidth + x];
  v.setValue(-m_width / 2.0f + static_cast<float>(x), h - m_localOrigin.getY(),
             -m_length / 2.0f + static_cast<float>(z));
  v *= m_localScaling;
}

void HeightfieldShape::rayTest(const btTransform& rayFrom, const btTransform& rayTo,
                               const btCollisionObject* object, const btTransform& pose,
                               btCollisionWorld::RayResultCallback& result) const {
  if (m_flipQuadEdges || m_useDiamondSubdivision || m_useZigzagSubdivision ||
      m_flipTriangleWinding || m_upAxis != 1 || m_heightDataType != PHY_FLOAT) {
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(object), this,
                                    pose, result);
    return;
  }
  const btTransform toShape = pose.inverse();
  const btVector3 from = toShape * rayFrom.getOrigin();
  const btVector3 to = toShape * rayTo.getOrigin();
  float hitFraction = result.m_closestHitFraction;
  // Undoes vertex's scaling and centring: with 5 samples, unscaled x -2 becomes grid x 0. Only the
  // walk uses these; triangles are tested against from and to, which are scaled like the corners.
  btVector3 begin = from / m_localScaling, end = to / m_localScaling;
  begin += m_localOrigin;
  end += m_localOrigin;
  walkCells(begin, end, m_heightStickWidth - 1, m_heightStickLength - 1, [&](int x, int z) {
    auto report = [&](const btVector3& normal, float fraction) {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = x;
      info.m_triangleIndex = z;
      btVector3 worldNormal = pose.getBasis() * normal;
      btCollisionWorld::LocalRayResult hit(object, &info, worldNormal, fraction);
      // The callback's answer becomes the new limit in crossTriangle. info lives on this stack
      // frame, so its pointer is good only during the call.
      return result.addSingleResult(hit, true);
    };
    btVector3 v[3];
    // Each cell splits along its diagonal from (x, z+1) to (x+1, z).
    vertex(x, z, v[0]);
    vertex(x, z + 1, v[1]);
    vertex(x + 1, z, v[2]);
    crossTriangle(from, to, v[0], v[1], v[2], hitFraction, report);
    vertex(x + 1, z, v[0]);
    vertex(x, z + 1, v[1]);
    vertex(x + 1, z + 1, v[2]);
    crossTriangle(from, to, v[0], v[1], v[2], hitFraction, report);
  });
}

void HeightfieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
  if (m_flipQuadEdges || m_useDiamondSubdivision || m_useZigzagSubdivision ||
      m_flipTriangleWinding || m_upAxis != 1 || m_heightDataType != PHY_FLOAT) {
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  const btVector3 invScale(1.0f / m_localScaling[0], 1.0f / m_localScaling[1],
                           1.0f / m_localScaling[2]);
  btVector3 localMin = aabbMin * invScale, localMax = aabbMax * invScale;
  localMin += m_localOrigin;
  localMax += m_localOrigin;
  int qMin[3], qMax[3];
  quantizeWithClamp(qMin, localMin, 0);
  quantizeWithClamp(qMax, localMax, 1);
  // One cell more on each side: the box may lie between grid points.
  const int startX = std::max(0, qMin[0] - 1), endX = std::min(m_heightStickWidth - 1, qMax[0] + 1);
  const int startZ = std::max(0, qMin[2] - 1),
            endZ = std::min(m_heightStickLength - 1, qMax[2] + 1);
  const float boxLo = aabbMin[1], boxHi = aabbMax[1];
  // A box that just touches the heights counts as meeting them.
  auto outside = [&](float lo, float hi) { return lo > boxHi || hi < boxLo; };
  // Heights alone decide the cull; vertices are built only for a cell that passes it.
  const float* heights = m_heightfieldDataFloat;
  const int width = m_heightStickWidth;
  const float originY = m_localOrigin.getY(), scaleY = m_localScaling.getY();
  auto up = [&](int x, int z) { return (heights[z * width + x] - originY) * scaleY; };
  // The ends are exclusive and at most the last sample index, so x + 1 and z + 1 stay on the grid:
  // 5 samples give cells 0 to 3.
  for (int z = startZ; z < endZ; ++z) {
    float left = startX < endX ? up(startX, z) : 0.0f;
    float leftFar = startX < endX ? up(startX, z + 1) : 0.0f;
    for (int x = startX; x < endX; ++x) {
      const float right = up(x + 1, z), rightFar = up(x + 1, z + 1);
      float lo = std::min(std::min(left, leftFar), right);
      float hi = std::max(std::max(left, leftFar), right);
      const bool firstOut = outside(lo, hi);
      // This cell's right edge is the next one's left. The shift comes before the continue, so a
      // culled cell still passes its heights on.
      left = right;
      leftFar = rightFar;
      if (firstOut && outside(std::min(lo, rightFar), std::max(hi, rightFar))) continue;
      btVector3 v[3];
      vertex(x, z, v[0]);
      vertex(x, z + 1, v[1]);
      vertex(x + 1, z, v[2]);
      lo = std::min(std::min(v[0].y(), v[1].y()), v[2].y());
      hi = std::max(std::max(v[0].y(), v[1].y()), v[2].y());
      // 2 * x is the part and z the index: the halves of cell x = 3 are parts 6 and 7.
      if (!outside(lo, hi)) callback->processTriangle(v, 2 * x, z);
      v[0] = v[2];
      vertex(x + 1, z + 1, v[2]);
      // lo and hi still include the first triangle's corners, so this test spans the cell's four
      // heights, as the cull above does.
      lo = std::min(lo, v[2].y());
      hi = std::max(hi, v[2].y());
      if (!outside(lo, hi)) callback->processTriangle(v, 2 * x + 1, z);
    }
  }
}

}  // namespace engine::physics_detail
