/*
 * Builds, copies, merges and checks triangle meshes. A simple shape starts as a mesh holding just
 * a closure; the first read of its arrays runs Make, which calls the matching builder function and
 * takes over the result. Those functions and TerrainGrid pass triangles to FlatBuilder, which
 * turns each one to face a given outward direction and gives it three vertices of its own.
 * TerrainGrid and Combine do their work during the call.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

Mesh::~Mesh() {
  ReleaseGpuMesh(gpu_);
}

// o.vertices() makes a deferred original, and the other arrays are then read directly. This relies
// on vertices_ being declared before them in the class, since members initialise in that order.
// The version, maker and GPU handle keep their defaults, so the copy counts as made and shares no
// GPU objects with the original.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices_(o.vertices()),
      normals_(o.normals_),
      colors_(o.colors_),
      uv_(o.uv_),
      triangles_(o.triangles_),
      bounds_(o.bounds_) {}

// An empty `make` gives a mesh that already counts as made and has no vertices.
std::shared_ptr<Mesh> Mesh::Deferred(std::string name, Maker make) {
  auto m = std::make_shared<Mesh>();
  m->name = std::move(name);
  m->make_ = std::move(make);
  return m;
}

void Mesh::Make() const {
  // Taken out first: a read from inside the maker sees an ordinary (empty) mesh.
  Maker make = std::exchange(make_, nullptr);
  std::shared_ptr<Mesh> src = make();
  // The maker is gone by now, so a null result leaves the mesh empty for good rather than being
  // tried again on the next read.
  if (!src) return;
  // Only made meshes are deferred (never const objects), see Deferred.
  Mesh& self = const_cast<Mesh&>(*this);
  // The source may itself be deferred; its arrays are read directly below, so it has to be made
  // first.
  src->made();
  // Bounds are taken as the source holds them, not worked out again, so the maker must have set
  // them. The source's name and version are not taken over.
  self.bounds_ = src->bounds_;
  if (src.use_count() > 1) {  // shared (a cache): copied, not emptied
    self.vertices_ = src->vertices_;
    self.normals_ = src->normals_;
    self.colors_ = src->colors_;
    self.uv_ = src->uv_;
    self.triangles_ = src->triangles_;
    return;
  }
  self.vertices_ = std::move(src->vertices_);
  self.normals_ = std::move(src->normals_);
  self.colors_ = std::move(src->colors_);
  self.uv_ = std::move(src->uv_);
  self.triangles_ = std::move(src->triangles_);
}

void Mesh::RecalculateBounds() {
  // Goes through the accessor so that a deferred mesh is made now; made later, it would overwrite
  // the bounds set here.
  const std::vector<Vector3>& vertices = this->vertices();
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex, not zero, so that the origin is not drawn into the box: x values 5
  // and 7 give 5 to 7, not 0 to 7.
  Vector3 mn = vertices[0], mx = vertices[0];
  for (const Vector3& v : vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

// Adds the unnormalised cross product of each triangle to its three corners and normalises at the
// end. That product is twice the triangle's area long, so larger faces count for more at a shared
// vertex: a right triangle with legs of 2 adds a vector of length 4, one with legs of 1 a vector
// of length 1.
void Mesh::RecalculateNormals() {
  // Must come before normals_ is filled: making a deferred mesh replaces the normals as well.
  const std::vector<Vector3>& vertices = this->vertices();
  const std::vector<uint32_t>& triangles = triangles_;
  std::vector<Vector3>& normals = normals_;
  normals.assign(vertices.size(), Vector3::zero());
  // Stops before an incomplete last triangle; indices out of range are skipped below, so this can
  // run on a mesh that isValid would refuse.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.normalized();
  MarkModified();
}

// Normals, colours and uv may each be missing, but if present must match the vertex count.
// Vertices without triangles pass.
bool Mesh::isValid() const {
  made();
  size_t n = vertices_.size();
  if (n == 0 || triangles_.size() % 3 != 0) return false;
  if ((!normals_.empty() && normals_.size() != n) || (!colors_.empty() && colors_.size() != n) ||
      (!uv_.empty() && uv_.size() != n))
    return false;
  for (uint32_t i : triangles_)
    if (i >= n) return false;
  return true;
}

namespace {

// Collects flat-shaded triangles; each is wound so that its front faces `outward`.
class FlatBuilder {
 public:
  explicit FlatBuilder(std::string name) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = name;
  }

  // Room for this many triangles, when the shape knows it ahead.
  void reserve(size_t tris) {
    // Three unshared vertices and three indices per triangle.
    mesh_->vertices().reserve(tris * 3);
    mesh_->normals().reserve(tris * 3);
    mesh_->colors().reserve(tris * 3);
    mesh_->uv().reserve(tris * 3);
    mesh_->triangles().reserve(tris * 3);
  }
  // The normal is the cross product of the edges from a. If it points against `outward`, b and c
  // change places along with their uv, so callers need not care about corner order. With a
  // (0,0,0), b (1,0,0), c (0,0,1) and outward up, the product is (0,-1,0); the triangle is stored
  // as a, c, b with normal (0,1,0).
  void tri(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc, Color col,
           Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Compares a squared length, so the limit on the cross product itself is 1e-7: legs of 0.0003
    // at a right angle give 9e-8 and are dropped. Returning before the arrays are touched leaves
    // no stray vertices, and the normalising below has a usable length.
    if (n.sqrMagnitude() < 1e-14f) return;  // degenerate (poles, zero size)
    if (Vector3::Dot(n, outward) < 0.0f) {
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    n = n.normalized();
    Mesh& m = *mesh_;
    // Taken before the corners are added, so it is the index of the first of them.
    uint32_t base = static_cast<uint32_t>(m.vertices().size());
    for (auto [p, t] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
      m.vertices().push_back(p);
      m.normals().push_back(n);
      m.colors().push_back(col);
      m.uv().push_back(t);
    }
    m.triangles().insert(m.triangles().end(), {base, base + 1, base + 2});
  }
  void tri(Vector3 a, Vector3 b, Vector3 c, Color col, Vector3 outward) {
    tri(a, b, c, {0, 0}, {1, 0}, {1, 1}, col, outward);
  }
  // Corners in order around the quad.
  void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
            Vector2 ud, Color col, Vector3 outward) {
    // Split along a to c, with both halves turned and tested separately. A quad whose a and b
    // coincide, as at the top of a sphere, loses this half and keeps the other.
    tri(a, b, c, ua, ub, uc, col, outward);
    tri(a, c, d, ua, uc, ud, col, outward);
  }
  // Gives up the builder's pointer, so nothing can be added afterwards. The caller becomes the
  // sole owner, which lets Make move the arrays instead of copying them.
  std::shared_ptr<Mesh> done() {
    mesh_->RecalculateBounds();
    mesh_->MarkModified();
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

constexpr float kTau = 6.28318530718f;

std::shared_ptr<Mesh> MakeBox(Vector3 size, Color color) {
  FlatBuilder b("Box");
  Vector3 h = size * 0.5f;
  // Each face: centre direction and two in-plane axes.
  const Vector3 axes[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : axes) {
    Vector3 n = f[0], u = f[1], v = f[2];
    // For size (2, 4, 6), h is (1, 2, 3). The +x face then has its centre at (1, 0, 0), du (0, 0,
    // 3) and dv (0, 2, 0), so its corners lie at (1, ±2, ±3).
    Vector3 c = Vector3::Scale(n, h), du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
    // Opposite faces use the same in-plane axes, so their corners run the same way round; passing
    // n as outward is what turns them apart.
    b.quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           color, n);
  }
  return b.done();
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings, Color color) {
  // Clamped to the least that still encloses a volume: three sides around and two bands from pole
  // to pole.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  FlatBuilder b("Sphere");
  auto point = [&](int i, int j) {
    // th runs from 0 at the top pole to half a turn at the bottom, ph once around y. j is not
    // wrapped at the seam, so the last column ends at u = 1 instead of jumping back to 0.
    float th = Mathf::PI * i / rings, ph = kTau * j / segments;
    return Vector3(radius * std::sin(th) * std::cos(ph), radius * std::cos(th),
                   radius * std::sin(th) * std::sin(ph));
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      Vector3 a = point(i, j), bb = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
      Vector2 ua(float(j) / segments, 1 - float(i) / rings),
          ub(float(j + 1) / segments, 1 - float(i) / rings),
          uc(float(j + 1) / segments, 1 - float(i + 1) / rings),
          ud(float(j) / segments, 1 - float(i + 1) / rings);
      // The sphere is centred on the origin, so the middle of a quad doubles as its outward
      // direction.
      Vector3 out = (a + bb + c + d) * 0.25f;
      b.quad(a, bb, c, d, ua, ub, uc, ud, color, out);
    }
  return b.done();
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments, Color color) {
  // Two segments would put p0 and p1 opposite each other, and their midpoint, the outward
  // direction of the wall, would vanish.
  segments = std::max(3, segments);
  FlatBuilder b("Cylinder");
  float h = height * 0.5f;
  for (int j = 0; j < segments; ++j) {
    float a0 = kTau * j / segments, a1 = kTau * (j + 1) / segments;
    Vector3 p0(radius * std::cos(a0), 0, radius * std::sin(a0));
    Vector3 p1(radius * std::cos(a1), 0, radius * std::sin(a1));
    Vector3 up(0, h, 0);
    float u0 = float(j) / segments, u1 = float(j + 1) / segments;
    b.quad(p0 - up, p1 - up, p1 + up, p0 + up, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, color,
           (p0 + p1) * 0.5f);
    // The caps are fans around the axis, one triangle per segment at either end. They use the
    // fixed uv of the short tri overload, not a mapping across the disc.
    b.tri(up, p0 + up, p1 + up, color, Vector3::up());
    b.tri(-up, p1 - up, p0 - up, color, Vector3::down());
  }
  return b.done();
}

std::shared_ptr<Mesh> MakeCone(float r0, float r1, float height, int segments, Color color,
                               bool open) {
  segments = std::max(3, segments);
  FlatBuilder b("Cone");
  float h = height * 0.5f;
  // Outward on the slanted side: radial, tipped up by how fast the side narrows.
  const float rise = height > 0.0f ? (r0 - r1) / height : 0.0f;
  for (int j = 0; j < segments; ++j) {
    float a0 = kTau * j / segments, a1 = kTau * (j + 1) / segments;
    Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    Vector3 lo0 = d0 * r0 - Vector3(0, h, 0), lo1 = d1 * r0 - Vector3(0, h, 0);
    Vector3 hi0 = d0 * r1 + Vector3(0, h, 0), hi1 = d1 * r1 + Vector3(0, h, 0);
    float u0 = float(j) / segments, u1 = float(j + 1) / segments;
    // With r0 2, r1 0 and height 4, rise is 0.5. The side runs (-2, 4) in radius and y, and (1,
    // 0.5) is square to it: -2 + 2 = 0.
    Vector3 out = (d0 + d1) * 0.5f + Vector3(0, rise, 0);
    // With a top radius of 0 the two upper corners meet, so a single triangle closes the side and
    // no top cap is needed.
    if (r1 > 0.0f)
      b.quad(lo0, lo1, hi1, hi0, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, color, out);
    else
      b.tri(lo0, lo1, hi0, {u0, 0}, {u1, 0}, {u0, 1}, color, out);
    if (open) continue;
    if (r1 > 0.0f) b.tri(Vector3(0, h, 0), hi0, hi1, color, Vector3::up());
    b.tri(Vector3(0, -h, 0), lo1, lo0, color, Vector3::down());
  }
  return b.done();
}

std::shared_ptr<Mesh> MakeTorus(float radius, float tubeRadius, int segments, int tubeSegments,
                                Color color) {
  segments = std::max(3, segments);
  tubeSegments = std::max(3, tubeSegments);
  FlatBuilder b("Torus");
  auto centre = [&](int i) {
    float u = kTau * i / segments;
    return Vector3(radius * std::cos(u), radius * std::sin(u), 0);
  };
  // k = 0 lies on the outer rim and a quarter turn of v leads to +z. For radius 5, tube radius 1
  // and 8 tube segments, point(0, 0) is (6, 0, 0) and point(0, 4) is (4, 0, 0).
  auto point = [&](int i, int k) {
    float u = kTau * i / segments, v = kTau * k / tubeSegments;
    Vector3 radial(std::cos(u), std::sin(u), 0);
    return centre(i) + (radial * std::cos(v) + Vector3(0, 0, 1) * std::sin(v)) * tubeRadius;
  };
  for (int i = 0; i < segments; ++i)
    for (int k = 0; k < tubeSegments; ++k) {
      Vector3 a = point(i, k), bb = point(i + 1, k), c = point(i + 1, k + 1), d = point(i, k + 1);
      Vector3 mid = (centre(i) + centre(i + 1)) * 0.5f;
      Vector2 ua(float(i) / segments, float(k) / tubeSegments),
          ub(float(i + 1) / segments, float(k) / tubeSegments),
          uc(float(i + 1) / segments, float(k + 1) / tubeSegments),
          ud(float(i) / segments, float(k + 1) / tubeSegments);
      // Outward is measured from the middle of the tube, not from the origin: faces on the inner
      // side of the ring look towards the origin and would otherwise be turned inside out.
      b.quad(a, bb, c, d, ua, ub, uc, ud, color, (a + bb + c + d) * 0.25f - mid);
    }
  return b.done();
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, Color color) {
  segments = std::max(3, segments);
  // Half the length of the straight part: radius 0.5 and height 2 give 0.5, so y spans -1 to 1. A
  // height under twice the radius gives 0, leaving a full sphere of that radius.
  float half = std::max(0.0f, height * 0.5f - radius);
  const int capRings = std::max(2, segments / 4);
  // Rows from the top pole to the bottom pole; the two equator rows bound the tube.
  std::vector<std::pair<float, float>> rows;  // (ring radius, y)
  for (int i = 0; i <= capRings; ++i) {
    float th = Mathf::PI * 0.5f * i / capRings;
    rows.push_back({radius * std::sin(th), half + radius * std::cos(th)});
  }
  // Starts at the equator again, now lowered to -half, so the band between the two loops is the
  // tube. With 12 segments capRings is 3, which makes 8 rows and 7 bands.
  for (int i = 0; i <= capRings; ++i) {
    float th = Mathf::PI * 0.5f + Mathf::PI * 0.5f * i / capRings;
    rows.push_back({radius * std::sin(th), -half + radius * std::cos(th)});
  }
  FlatBuilder b("Capsule");
  // A height of zero or less would spoil the division in uvOf.
  float total = height > 0 ? height : 1.0f;
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (int j = 0; j < segments; ++j) {
      auto pt = [&](size_t row, int k) {
        float a = kTau * k / segments;
        return Vector3(rows[row].first * std::cos(a), rows[row].second,
                       rows[row].first * std::sin(a));
      };
      Vector3 a = pt(r, j), bb = pt(r, j + 1), c = pt(r + 1, j + 1), d = pt(r + 1, j);
      Vector3 m = (a + bb + c + d) * 0.25f;
      // The nearest point on the centre line. Beside the tube it is level with the face, so
      // outward is horizontal; beyond it, it stops at the centre of the cap's sphere.
      Vector3 axis(0, std::clamp(m.y, -half, half), 0);
      auto uvOf = [&](Vector3 p, int k) {
        return Vector2(float(k) / segments, p.y / total + 0.5f);
      };
      b.quad(a, bb, c, d, uvOf(a, j), uvOf(bb, j + 1), uvOf(c, j + 1), uvOf(d, j), color, m - axis);
    }
  return b.done();
}

std::shared_ptr<Mesh> MakePlane(float width, float depth, int subdivisions, Color color) {
  // At least one cell, which also keeps the divisions below from dividing by zero.
  subdivisions = std::max(1, subdivisions);
  FlatBuilder b("Plane");
  for (int i = 0; i < subdivisions; ++i)
    for (int k = 0; k < subdivisions; ++k) {
      float u0 = float(i) / subdivisions, u1 = float(i + 1) / subdivisions;
      float v0 = float(k) / subdivisions, v1 = float(k + 1) / subdivisions;
      // Maps 0..1 to a span centred on the origin: width 10 in 2 subdivisions gives x of -5, 0 and
      // 5.
      auto p = [&](float u, float v) { return Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth); };
      b.quad(p(u0, v0), p(u1, v0), p(u1, v1), p(u0, v1), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1},
             color, Vector3::up());
    }
  return b.done();
}

std::shared_ptr<Mesh> MakeQuad(float width, float height, Color color) {
  FlatBuilder b("Quad");
  float w = width * 0.5f, h = height * 0.5f;
  // In this order the corners give a normal along +z; the outward direction makes tri swap them to
  // face -z, and the uv move with their corners.
  b.quad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, color,
         Vector3::back());
  return b.done();
}

}  // namespace

// The closure captures its arguments by value, as it may run long after this call. The name given
// here is the one that stays, since Make does not copy the builder's.
std::shared_ptr<Mesh> Mesh::Box(Vector3 size, Color color) {
  return Deferred("Box", [=] { return MakeBox(size, color); });
}

// Counts that are too small are raised when the maker runs, not here.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings, Color color) {
  return Deferred("Sphere", [=] { return MakeSphere(radius, segments, rings, color); });
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, Color color) {
  return Deferred("Cylinder", [=] { return MakeCylinder(radius, height, segments, color); });
}

std::shared_ptr<Mesh> Mesh::Cone(float bottomRadius, float topRadius, float height, int segments,
                                 Color color, bool open) {
  return Deferred("Cone",
                  [=] { return MakeCone(bottomRadius, topRadius, height, segments, color, open); });
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tubeRadius, int segments, int tubeSegments,
                                  Color color) {
  return Deferred("Torus",
                  [=] { return MakeTorus(radius, tubeRadius, segments, tubeSegments, color); });
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, Color color) {
  return Deferred("Capsule", [=] { return MakeCapsule(radius, height, segments, color); });
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions, Color color) {
  return Deferred("Plane", [=] { return MakePlane(width, depth, subdivisions, color); });
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height, Color color) {
  return Deferred("Quad", [=] { return MakeQuad(width, height, color); });
}

std::shared_ptr<Mesh> Mesh::TerrainGrid(float width, float depth, int resolution,
                                        const HeightFn& heightFn, const ColorFn& colorFn) {
  // The upper limit of 1024 means 2,097,152 triangles and 6,291,456 vertices, well within 32-bit
  // indices.
  resolution = std::clamp(resolution, 1, 1024);
  FlatBuilder b("Terrain");
  b.reserve(static_cast<size_t>(resolution) * resolution * 2);
  const int n = resolution + 1;
  // Heights are worked out once per corner and kept. Cells then read identical positions along
  // their common edges, so no cracks open although the triangles share no vertices.
  std::vector<Vector3> grid(static_cast<size_t>(n) * n);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) {
      float x = (float(i) / resolution - 0.5f) * width, z = (float(k) / resolution - 0.5f) * depth;
      float y = heightFn ? heightFn(x, z) : 0.0f;
      // A single NaN or infinite height would spread into the normals and bounds, so it is
      // flattened to 0.
      if (!std::isfinite(y)) y = 0.0f;
      // Rows follow z: at resolution 2, n is 3 and the corner i = 1, k = 2 is element 7.
      grid[static_cast<size_t>(k) * n + i] = {x, y, z};
    }
  auto at = [&](int i, int k) { return grid[static_cast<size_t>(k) * n + i]; };
  auto uvOf = [&](int i, int k) { return Vector2(float(i) / resolution, float(k) / resolution); };
  auto emit = [&](Vector3 a, Vector3 bb, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc) {
    Vector3 nrm = Vector3::Cross(bb - a, c - a).normalized();
    // Turned up just as tri will do with its outward direction, so colorFn judges slope by the
    // normal that is stored.
    if (nrm.y < 0) nrm = -nrm;
    Vector3 m = (a + bb + c) / 3.0f;
    Color col = colorFn ? colorFn(m.x, m.z, m.y, nrm) : Color::white();
    b.tri(a, bb, c, ua, ub, uc, col, Vector3::up());
  };
  for (int k = 0; k < resolution; ++k)
    for (int i = 0; i < resolution; ++i) {
      // Alternate the diagonal so slopes do not all crease the same way.
      if ((i + k) % 2 == 0) {
        emit(at(i, k), at(i + 1, k), at(i + 1, k + 1), uvOf(i, k), uvOf(i + 1, k),
             uvOf(i + 1, k + 1));
        emit(at(i, k), at(i + 1, k + 1), at(i, k + 1), uvOf(i, k), uvOf(i + 1, k + 1),
             uvOf(i, k + 1));
      } else {
        // Odd cells are cut from (i + 1, k) to (i, k + 1), even ones from (i, k) to (i + 1, k +
        // 1).
        emit(at(i, k), at(i + 1, k), at(i, k + 1), uvOf(i, k), uvOf(i + 1, k), uvOf(i, k + 1));
        emit(at(i + 1, k), at(i + 1, k + 1), at(i, k + 1), uvOf(i + 1, k), uvOf(i + 1, k + 1),
             uvOf(i, k + 1));
      }
    }
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts) {
  auto out = std::make_shared<Mesh>();
  out->name = "Combined";
  std::vector<Vector3>& vertices = out->vertices_;
  std::vector<Vector3>& normals = out->normals_;
  std::vector<Color>& colors = out->colors_;
  std::vector<Vector2>& uv = out->uv_;
  std::vector<uint32_t>& triangles = out->triangles_;
  // Sized once: growing four arrays part by part copied them over and over.
  size_t vertexCount = 0, indexCount = 0;
  // Reading through the accessors makes deferred parts here. Parts that fail isValid are counted
  // too, so the reservation may be larger than needed.
  for (const CombineInstance& p : parts)
    if (p.mesh) vertexCount += p.mesh->vertices().size(), indexCount += p.mesh->triangles().size();
  vertices.reserve(vertexCount);
  normals.reserve(vertexCount);
  colors.reserve(vertexCount);
  uv.reserve(vertexCount);
  triangles.reserve(indexCount);
  for (const CombineInstance& p : parts) {
    // Null and invalid parts are left out. A part that passes has been made, so its arrays can be
    // read directly from here on.
    if (!p.mesh || !p.mesh->isValid()) continue;
    const Mesh& m = *p.mesh;
    uint32_t base = static_cast<uint32_t>(vertices.size());
    Matrix4x4 nrm;
    bool hasNrm = p.transform.TryInverse(nrm);
    // Normals need the inverse transpose to stay square to a surface under uneven scaling. Scaling
    // x by 2 turns the tangent (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), whose
    // dot product is still 0. Without an inverse the normals are copied unchanged.
    nrm = nrm.transpose();
    for (size_t i = 0; i < m.vertices_.size(); ++i) {
      vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices_[i]));
      // Arrays the part lacks are filled with defaults, because the merged arrays must have one
      // entry per vertex to be valid.
      Vector3 n = i < m.normals_.size() ? m.normals_[i] : Vector3::up();
      normals.push_back(hasNrm ? nrm.MultiplyVector(n).normalized() : n);
      colors.push_back(i < m.colors_.size() ? m.colors_[i] : Color::white());
      uv.push_back(i < m.uv_.size() ? m.uv_[i] : Vector2());
    }
    // Indices are shifted past the vertices already there: after a part of 24 vertices, index 5
    // becomes 29.
    for (uint32_t t : m.triangles_) triangles.push_back(base + t);
    // A mirroring transform flips the winding; keep fronts outside.
    if (p.transform.determinant() < 0)
      for (size_t t = triangles.size() - m.triangles_.size(); t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);
  }
  out->RecalculateBounds();
  out->MarkModified();
  return out;
}

}  // namespace engine
