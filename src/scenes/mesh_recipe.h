#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Mesh;
}

namespace rr {

// A model written down as coloured primitives at their places, made into one combined
// mesh only when the mesh is first read: a bike or a grove of trees costs one draw call
// in a window and nothing but this list headless.
class MeshRecipe {
 public:
  void Box(engine::Vector3 centre, engine::Vector3 size, engine::Color c,
           engine::Quaternion q = engine::Quaternion::identity());
  // A square tube from one point to another (frame tubes, bars, limbs).
  void Tube(engine::Vector3 from, engine::Vector3 to, float thickness, engine::Color c);
  // A round rod from one point to another (pipes, fork legs).
  void Rod(engine::Vector3 from, engine::Vector3 to, float radius, engine::Color c,
           int segments = 6);
  void Cylinder(engine::Vector3 centre, float radius, float height, engine::Color c,
                engine::Quaternion q = engine::Quaternion::identity(), int segments = 8);
  // Open: without its end caps (never seen on tree tiers and peaks).
  void Cone(engine::Vector3 centre, float bottomRadius, float topRadius, float height,
            engine::Color c, engine::Quaternion q = engine::Quaternion::identity(),
            int segments = 8, bool open = false);
  // A sphere stretched to the three radii.
  void Ball(engine::Vector3 centre, engine::Vector3 radii, engine::Color c,
            engine::Quaternion q = engine::Quaternion::identity(), int segments = 8, int rings = 5);
  void Torus(engine::Vector3 centre, float radius, float tube, engine::Color c,
             engine::Quaternion q = engine::Quaternion::identity(), int segments = 16,
             int tubeSegments = 5, engine::Vector3 scale = {1, 1, 1});
  // A flat four-cornered patch facing up (ground tiles, the track), corners in order.
  void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
            engine::Color colour);
  // Another recipe placed by `at`: copied in, or, shared, only noted here and copied when
  // the mesh is made (a prop placed a thousand times).
  void Add(const MeshRecipe& other, const engine::Matrix4x4& at);
  void Add(std::shared_ptr<const MeshRecipe> other, const engine::Matrix4x4& at);

  bool empty() const { return pieces_.empty() && patches_.empty() && placed_.empty(); }

  // The combined mesh, deferred until it is read; a recipe no longer needed moves in.
  std::shared_ptr<engine::Mesh> Make(std::string name) const&;
  std::shared_ptr<engine::Mesh> Make(std::string name) &&;

 private:
  enum class Shape { Box, Cylinder, Cone, Sphere, Torus };
  struct Piece {
    Shape shape;
    float a = 0, b = 0, c = 0;    // shape sizes
    int segments = 0, rings = 0;  // a cone's rings: 1 when open
    engine::Color colour;
    engine::Matrix4x4 at;
  };
  struct Patch {
    engine::Vector3 corner[4];
    engine::Color colour;
  };
  struct Placed {
    std::shared_ptr<const MeshRecipe> recipe;
    engine::Matrix4x4 at;
  };
  void put(Piece p, engine::Vector3 centre, engine::Quaternion q, engine::Vector3 scale);
  std::vector<Piece> pieces_;
  std::vector<Patch> patches_;
  std::vector<Placed> placed_;
};

}  // namespace rr
