#include "src/scenes/mesh_recipe.h"

#include <cmath>

#include "engine/render/mesh.h"

using namespace engine;

namespace rr {

namespace {

// Turns +z onto the direction; `up` only decides the roll, so any will do for round parts.
Quaternion along(Vector3 d) {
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
                      Quaternion q, int segments) {
  put({Shape::Cone, bottomRadius, topRadius, height, segments, 0, c, {}}, centre, q, {1, 1, 1});
}

void MeshRecipe::Ball(Vector3 centre, Vector3 radii, Color c, Quaternion q, int segments,
                      int rings) {
  put({Shape::Sphere, 1, 0, 0, segments, rings, c, {}}, centre, q, radii);
}

void MeshRecipe::Torus(Vector3 centre, float radius, float tube, Color c, Quaternion q,
                       int segments, int tubeSegments, Vector3 scale) {
  put({Shape::Torus, radius, tube, 0, segments, tubeSegments, c, {}}, centre, q, scale);
}

void MeshRecipe::Add(const MeshRecipe& other, const Matrix4x4& at) {
  for (Piece p : other.pieces_) {
    p.at = at * p.at;
    pieces_.push_back(p);
  }
}

std::shared_ptr<Mesh> MeshRecipe::Make(std::string name) const {
  return Mesh::Deferred(std::move(name), [pieces = pieces_] {
    std::vector<std::shared_ptr<Mesh>> made;
    std::vector<Mesh::CombineInstance> parts;
    made.reserve(pieces.size());
    for (const Piece& p : pieces) {
      switch (p.shape) {
        case Shape::Box:
          made.push_back(Mesh::Box({p.a, p.b, p.c}, p.colour));
          break;
        case Shape::Cylinder:
          made.push_back(Mesh::Cylinder(p.a, p.b, p.segments, p.colour));
          break;
        case Shape::Cone:
          made.push_back(Mesh::Cone(p.a, p.b, p.c, p.segments, p.colour));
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
