#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Mesh;
class Material;
class Transform;
}  // namespace engine

// Looks of the two riding environments: palettes, terrain, scenery and the level pieces.
namespace rr::riding {

struct Palette {
  bool snow = false;
  engine::Color ground, groundAlt, shade, trunk, leaves, leavesAlt, rock, water, sky, horizon, fog,
      sun, ambient, ring, ringNext, mountain, peak;
  // The ground's patches (dry grass, wind-swept snow), the track and its ruts, the
  // roadside's small colours, the far range against the sky.
  engine::Color dry, track, trackEdge, rut, flower, flowerAlt, cap, marker, sign, range, rangeSnow;
  float fogStart = 80.0f, fogEnd = 300.0f;
  static const Palette& Forest();
  static const Palette& Snow();
};

// Size of the ground and of the flat riding area in its middle, metres.
constexpr float kTerrainSize = 1200.0f;
constexpr float kPlayRadius = 430.0f;
// The river of the forest (along x) and the frozen lake of the valley.
constexpr float kRiverZ = 200.0f;
constexpr float kRiverWidth = 16.0f;
constexpr float kLakeX = 0.0f, kLakeZ = -160.0f, kLakeSize = 120.0f;

float TerrainHeight(float x, float z);
// Repeatable noise, the same every run: a hash in 0..1 of a point, and a smooth field in
// 0..1 that changes over about `scale` metres.
float Hash01(float x, float z);
float Noise(float x, float z, float scale);
// The ground's colour at a point of the flat floor: patches, and a light that plays as
// over gentle swells, though the floor is flat.
engine::Color GroundColour(const Palette& p, float x, float z);

engine::Material* Flat();
std::shared_ptr<engine::Material> FlatShared();
std::shared_ptr<engine::Material> Glow(engine::Color c);

void Sky(const Palette& p);
// Ground chunks with the terrain collider, mountains around, scenery props. Chunks the
// route passes near are made finer, so the ground shows its patches up close.
void Terrain(const Palette& p, engine::Transform* parent,
             const std::vector<engine::Vector3>& route = {});
void Scenery(const Palette& p, engine::Transform* parent);
// The far range round the horizon, hazy and drawn past the fog, kept about the camera.
void Range(const Palette& p, engine::Transform* parent);

// Level pieces, each drawn under `obj` (the piece's own object).
void RingLook(engine::GameObject* obj, float size, const Palette& p);
void CoinLook(engine::GameObject* obj);
void HazardLook(engine::GameObject* obj, engine::Vector3 size, const std::string& kind);
void ObstacleLook(engine::GameObject* obj, engine::Vector3 size, const std::string& kind,
                  const Palette& p);
void BoosterLook(engine::GameObject* obj);
void WaterLook(engine::GameObject* obj, engine::Vector3 size, const Palette& p);
void RampLook(engine::GameObject* obj, engine::Vector3 size, const Palette& p);
void PropLook(engine::GameObject* obj, const std::string& kind, const Palette& p);
void MarkerLook(engine::GameObject* obj);
// Pickup bursts and the booster's running effect, as children 0..2 of the camera.
void CameraEffects(engine::GameObject* camera);

}  // namespace rr::riding
