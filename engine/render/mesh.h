#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/bounds.h"
#include "engine/render/gpu_handles.h"

namespace engine {

// Triangles with per-vertex position, normal, colour and texture coordinate. Front
// faces wind clockwise seen from outside (left-handed). Shared between renderers;
// after editing the arrays call RecalculateBounds() and MarkModified().
//
// The generators make the game's low-poly look: flat shaded (every triangle has its
// own vertices and face normal) and vertex coloured, centred on the origin.
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  // Copies the arrays (making the original first if it is deferred).
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  // Every read or write of the arrays first makes a deferred mesh, so all readers see the
  // same data whenever they come.
  const std::vector<Vector3>& vertices() const { return made().vertices_; }
  std::vector<Vector3>& vertices() { return made().vertices_; }
  const std::vector<Vector3>& normals() const { return made().normals_; }
  std::vector<Vector3>& normals() { return made().normals_; }
  const std::vector<Color>& colors() const { return made().colors_; }
  std::vector<Color>& colors() { return made().colors_; }
  const std::vector<Vector2>& uv() const { return made().uv_; }
  std::vector<Vector2>& uv() { return made().uv_; }
  // Three indices per triangle.
  const std::vector<uint32_t>& triangles() const { return made().triangles_; }
  std::vector<uint32_t>& triangles() { return made().triangles_; }

  Bounds bounds() const { return made().bounds_; }
  int vertexCount() const { return static_cast<int>(vertices().size()); }
  int triangleCount() const { return static_cast<int>(triangles().size() / 3); }
  void RecalculateBounds();
  // Face normals averaged per vertex (flat for meshes whose triangles share no vertex).
  void RecalculateNormals();
  // The arrays changed: the GPU copy is refreshed before the next draw.
  void MarkModified() { ++version_; }
  uint64_t version() const { return version_; }
  // Arrays of matching lengths and indices in range; the backend draws nothing else.
  bool isValid() const;

  // A mesh that `make` builds when anyone first reads it (a draw, a collider, a check):
  // a headless run never pays for geometry only drawn. `make` must own what it uses.
  // Main thread only, like every mesh read.
  using Maker = std::function<std::shared_ptr<Mesh>()>;
  static std::shared_ptr<Mesh> Deferred(std::string name, Maker make);
  bool isMade() const { return !make_; }

  // These generators are deferred: their arrays are built on first read.

  // Size along x, y, z.
  static std::shared_ptr<Mesh> Box(Vector3 size, Color color = Color::white());
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 10,
                                      Color color = Color::white());
  // Upright along y, centred: y from -height/2 to height/2.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16,
                                        Color color = Color::white());
  // Upright along y, centred, narrowing from bottomRadius to topRadius (0: a point):
  // pines, peaks, tapered parts. Open: without the caps, for shapes whose ends are never
  // seen (a tier of a tree, a peak standing in the ground).
  static std::shared_ptr<Mesh> Cone(float bottomRadius, float topRadius, float height,
                                    int segments = 12, Color color = Color::white(),
                                    bool open = false);
  // In the xy plane around the z axis, so an unrotated ring is ridden through along +z.
  static std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments = 24,
                                     int tubeSegments = 8, Color color = Color::white());
  // Upright along y; height is the full length including the two caps.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 12,
                                       Color color = Color::white());
  // Flat in xz facing up.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1,
                                     Color color = Color::white());
  // Flat in xy facing -z (towards a default camera): billboards and cards.
  static std::shared_ptr<Mesh> Quad(float width, float height, Color color = Color::white());

  using HeightFn = std::function<float(float x, float z)>;
  using ColorFn = std::function<Color(float x, float z, float height, Vector3 normal)>;
  // resolution x resolution cells over x in [-width/2, width/2], z in [-depth/2, depth/2];
  // heightFn gives y at a point, colourFn each triangle's colour (at its centre). Built
  // now, as the functions may not outlive the call (wrap it in Deferred to put it off).
  static std::shared_ptr<Mesh> TerrainGrid(float width, float depth, int resolution,
                                           const HeightFn& heightFn,
                                           const ColorFn& colorFn = nullptr);

  // One mesh of many placed copies: props drawn in a single call. Built now from the
  // parts as they are (wrap it in Deferred, keeping the parts, to put it off).
  struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform;
  };
  static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts);

  GpuMeshHandle& gpu() const { return gpu_; }

 private:
  const Mesh& made() const {
    if (make_) [[unlikely]]
      Make();
    return *this;
  }
  Mesh& made() {
    if (make_) [[unlikely]]
      Make();
    return *this;
  }
  void Make() const;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = 1;
  // Set while the mesh is deferred; only Deferred sets it, on a mesh it owns (not const).
  mutable Maker make_;
  mutable GpuMeshHandle gpu_;
};

}  // namespace engine
