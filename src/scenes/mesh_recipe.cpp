/*
 * Keeps lists of coloured primitives, flat patches and links to shared recipes, and turns them
 * into one combined mesh when that mesh is read. The shape calls only append: a primitive goes
 * through put with its sizes and a matrix, a patch keeps its four corners. Make hands the lists to
 * a deferred closure, which unfolds shared recipes one level of nesting a pass and then builds and
 * merges the shapes.
 */
#include "src/scenes/mesh_recipe.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/mesh.h"

using namespace engine;

namespace rr {

namespace {

// Turns +z onto the direction; `up` only decides the roll, so any will do for round parts.
Quaternion along(Vector3 d) {
  // Needs a direction with some length; Tube and Rod turn back points closer than 1e-4 before
  // calling. Within about 18 degrees of vertical, world up is nearly parallel to n and fixes no
  // roll, so forward replaces it.
  Vector3 n = d.normalized();
  Vector3 up = std::fabs(n.y) > 0.95f ? Vector3::forward() : Vector3::up();
  return Quaternion::LookRotation(n, up);
}

}  // namespace

void MeshRecipe::put(Piece p, Vector3 centre, Quaternion q, Vector3 scale) {
  p.at = Matrix4x4::TRS(centre, q, scale);
  pieces_.push_back(p);
}

void MeshRecipe::Box(Vector3 centre, Vector3 size, Color c, Quaternion q) {
  // The braces fill Piece in declared order: shape, a, b, c, segments, rings, colour, and a blank
  // matrix that put replaces. What a, b and c mean depends on the shape and must match the switch
  // in Make.
  put({Shape::Box, size.x, size.y, size.z, 0, 0, c, {}}, centre, q, {1, 1, 1});
}

void MeshRecipe::Tube(Vector3 from, Vector3 to, float thickness, Color c) {
  Vector3 d = to - from;
  float len = d.magnitude();
  if (len < 1e-4f) return;
  Box((from + to) * 0.5f, {thickness, thickness, len}, c, along(d));
}

void MeshRecipe::Rod(Vector3 from, Vector3 to, float radius, Color c, int segments) {
  Vector3 d = to - from;
  float len = d.magnitude();
  if (len < 1e-4f) return;
  // A cylinder stands along y: lay it along +z first.
  put({Shape::Cylinder, radius, len, 0, segments, 0, c, {}}, (from + to) * 0.5f,
      along(d) * Quaternion::Euler(90, 0, 0), {1, 1, 1});
}

void MeshRecipe::Cylinder(Vector3 centre, float radius, float height, Color c, Quaternion q,
                          int segments) {
  put({Shape::Cylinder, radius, height, 0, segments, 0, c, {}}, centre, q, {1, 1, 1});
}

void MeshRecipe::Cone(Vector3 centre, float bottomRadius, float topRadius, float height, Color c,
                      Quaternion q, int segments, bool open) {
  put({Shape::Cone, bottomRadius, topRadius, height, segments, open ? 1 : 0, c, {}}, centre, q,
      {1, 1, 1});
}

void MeshRecipe::Ball(Vector3 centre, Vector3 radii, Color c, Quaternion q, int segments,
                      int rings) {
  put({Shape::Sphere, 1, 0, 0, segments, rings, c, {}}, centre, q, radii);
}

void MeshRecipe::Torus(Vector3 centre, float radius, float tube, Color c, Quaternion q,
                       int segments, int tubeSegments, Vector3 scale) {
  put({Shape::Torus, radius, tube, 0, segments, tubeSegments, c, {}}, centre, q, scale);
}

void MeshRecipe::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colour) {
  patches_.push_back({{a, b, c, d}, colour});
}

void MeshRecipe::Add(const MeshRecipe& other, const Matrix4x4& at) {
  for (Piece p : other.pieces_) {
    // The new placing stands on the left, so it acts after the piece's own: a piece at x = 1 added
    // with a shift of 5 lands at x = 6.
    p.at = at * p.at;
    pieces_.push_back(p);
  }
  for (Patch q : other.patches_) {
    // A patch has no matrix, so its corners are moved right away; Make picks the winding later,
    // from where they ended up.
    for (Vector3& v : q.corner) v = at.MultiplyPoint3x4(v);
    patches_.push_back(q);
  }
  for (Placed p : other.placed_) {
    p.at = at * p.at;
    placed_.push_back(std::move(p));
  }
}

void MeshRecipe::Add(std::shared_ptr<const MeshRecipe> other, const Matrix4x4& at) {
  // A null recipe is dropped here, which lets Make dereference each placed one unchecked.
  if (other) placed_.push_back({std::move(other), at});
}

std::shared_ptr<Mesh> MeshRecipe::Make(std::string name) const& {
  return MeshRecipe(*this).Make(std::move(name));
}

std::shared_ptr<Mesh> MeshRecipe::Make(std::string name) && {
  if (!placed_.empty()) {
    // Shared parts are copied in only now, when the mesh is wanted.
    return Mesh::Deferred(name, [self = std::move(*this), name]() mutable {
      // Add may append nested shared recipes to placed_, so the loop runs over a list taken out
      // first. The Make after it defers again for the next level, until a pass leaves placed_
      // empty.
      std::vector<Placed> placed = std::move(self.placed_);
      self.placed_.clear();
      for (const Placed& p : placed) self.Add(*p.recipe, p.at);
      return std::move(self).Make(name);
    });
  }
  return Mesh::Deferred(
      std::move(name), [pieces = std::move(pieces_), patches = std::move(patches_)] {
        // Owns the meshes while parts holds bare pointers to them, so it has to live until Combine
        // is done.
        std::vector<std::shared_ptr<Mesh>> made;
        std::vector<Mesh::CombineInstance> parts;
        made.reserve(pieces.size() + 1);
        if (!patches.empty()) {
          // Two triangles a patch, wound to face up, each with its own vertices.
          auto flat = std::make_shared<Mesh>();
          for (const Patch& q : patches) {
            const Vector3* c = q.corner;
            for (int t = 0; t < 2; ++t) {
              Vector3 v[3] = {c[0], c[t + 1], c[t + 2]};
              Vector3 n = Vector3::Cross(v[1] - v[0], v[2] - v[0]);
              // Corners (0,0,0), (1,0,0), (1,0,1) give the normal (0,-1,0), so two of them are
              // swapped and it becomes (0,1,0).
              if (n.y < 0) std::swap(v[1], v[2]), n = -n;
              // Coinciding or collinear corners span no area and have no usable normal, so that
              // triangle is left out.
              if (n.sqrMagnitude() < 1e-12f) continue;
              n = n.normalized();
              uint32_t base = static_cast<uint32_t>(flat->vertices().size());
              for (const Vector3& p : v) {
                flat->vertices().push_back(p);
                flat->normals().push_back(n);
                flat->colors().push_back(q.colour);
                flat->uv().push_back({p.x, p.z});
              }
              flat->triangles().insert(flat->triangles().end(), {base, base + 1, base + 2});
            }
          }
          flat->RecalculateBounds();
          made.push_back(flat);
          parts.push_back({flat.get(), Matrix4x4::identity()});
        }
        for (const Piece& p : pieces) {
          switch (p.shape) {
            case Shape::Box:
              made.push_back(Mesh::Box({p.a, p.b, p.c}, p.colour));
              break;
            case Shape::Cylinder:
              made.push_back(Mesh::Cylinder(p.a, p.b, p.segments, p.colour));
              break;
            case Shape::Cone:
              made.push_back(Mesh::Cone(p.a, p.b, p.c, p.segments, p.colour, p.rings != 0));
              break;
            case Shape::Sphere:
              made.push_back(Mesh::Sphere(p.a, p.segments, p.rings, p.colour));
              break;
            case Shape::Torus:
              made.push_back(Mesh::Torus(p.a, p.b, p.segments, p.rings, p.colour));
              break;
          }
          parts.push_back({made.back().get(), p.at});
        }
        return Mesh::Combine(parts);
      });
}

}  // namespace rr
