/*
 * Builds what the player sees in the riding scenes, plus the colliders of the ground and of the
 * river or frozen lake. A scene sets up sky, terrain, scenery and range from one palette, while
 * the look functions dress objects that their caller has already placed. Terrain heights and
 * position-based noise come from pure functions, so collider, drawn ground and trees agree with
 * each other and from run to run. Colours mostly sit in the meshes, which lets many objects share
 * one white material. Larger meshes are deferred until first read, and several are kept in static
 * maps that outlive a scene.
 */
#include "src/scenes/riding_visuals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "src/scenes/backdrop.h"
#include "src/scenes/mesh_recipe.h"
#include "src/shared/game_names.h"

using namespace engine;

namespace rr::riding {

namespace {

using H = Color;

// Cheap repeatable noise for colours and scatter, so both environments look the same
// every run.
float hash(float x, float z) {
  // The large factor leaves only the unpredictable low digits of the sine, and the fraction below
  // gives a value from 0 to 1. Equal inputs give equal results, so changing a constant here moves
  // the scattered trees and alters colours everywhere.
  float s = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
  return s - std::floor(s);
}

Color mix(Color a, Color b, float t) {
  // Alpha is blended too, and t is not clamped: callers must keep it within 0 to 1 or clamp it
  // first.
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}

// Without a material the object gets the shared white one, so its colours must then come from the
// mesh itself.
MeshRenderer* draw(GameObject* obj, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> mat = nullptr) {
  return obj->AddComponent<MeshRenderer>(std::move(mesh), mat ? std::move(mat) : FlatShared());
}

// Position and rotation are relative to the parent, so a part follows whatever placement and scale
// the caller gave the object.
GameObject* part(const char* name, Transform* parent, Vector3 at, std::shared_ptr<Mesh> mesh,
                 Quaternion rot = Quaternion::identity(), std::shared_ptr<Material> mat = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->setLocalPosition(at);
  g->transform()->setLocalRotation(rot);
  draw(g, std::move(mesh), std::move(mat));
  return g;
}

// A tree's shape depends only on its kind; its parts differ in colour from tree to tree.
// Each kind is combined once (white) and every tree copies it and paints its parts.
struct TreeShape {
  std::shared_ptr<Mesh> mesh;
  // Running totals, not counts: parts of 10, 24 and 24 vertices would give 10, 34, 58.
  std::vector<size_t> partEnds;  // one past each part's last vertex
};

// The order of the add calls is a contract with treeMesh, which paints by index: trunk first, then
// tier and tip by turns for a pine (seven parts), or two crowns for a leafy tree (three parts).
TreeShape treeShape(bool pine) {
  std::vector<Mesh::CombineInstance> parts;
  std::vector<std::shared_ptr<Mesh>> keep;
  TreeShape shape;
  size_t vertices = 0;
  auto add = [&](std::shared_ptr<Mesh> m, Vector3 at, Quaternion q = Quaternion::identity(),
                 Vector3 s = {1, 1, 1}) {
    vertices += m->vertices().size();
    shape.partEnds.push_back(vertices);
    // The combine entry holds only a raw pointer, so the mesh is moved into keep afterwards to
    // stay alive until Combine has run.
    parts.push_back({m.get(), Matrix4x4::TRS(at, q, s)});
    keep.push_back(std::move(m));
  };
  add(Mesh::Cylinder(0.28f, 2.6f, 5), {0, 1.3f, 0});
  if (pine) {
    // Stacked tiers narrowing upwards; snow tips in the valley.
    for (int i = 0; i < 3; ++i) {
      // The tiers get radii 2.0, 1.45 and 0.9 at heights 2.8, 4.05 and 5.3, each turned 20 degrees
      // further so that their edges do not line up.
      float r = 2.0f - 0.55f * i;
      add(Mesh::Cone(r, 0.0f, 1.9f, 6, Color::white(), true), {0, 2.8f + 1.25f * i, 0},
          Quaternion::Euler(0, 20.0f * i, 0), {1, 1, 1});
      add(Mesh::Cone(r * 0.55f, 0.0f, 0.7f, 6, Color::white(), true), {0, 3.45f + 1.25f * i, 0});
    }
  } else {
    add(Mesh::Sphere(1.9f, 6, 3), {0, 3.6f, 0});
    add(Mesh::Sphere(1.3f, 5, 3), {0.9f, 4.4f, 0.4f});
  }
  shape.mesh = Mesh::Combine(parts);
  return shape;
}

// Combined when first read; `keep` holds the parts until then.
std::shared_ptr<Mesh> combineLater(std::vector<Mesh::CombineInstance> parts,
                                   std::vector<std::shared_ptr<Mesh>> keep) {
  // The lambda never reads keep, but must capture it: parts has raw pointers into those meshes,
  // and they would dangle by the time the mesh is read.
  return Mesh::Deferred("Combined", [parts = std::move(parts), keep = std::move(keep)] {
    return Mesh::Combine(parts);
  });
}

// The colours are worked out now and copied into the deferred build, so nothing refers to the
// palette later. A variant of 0 gives the plain leaf colour and 1 the alternative one.
std::shared_ptr<Mesh> treeMesh(const Palette& p, bool pine, float variant) {
  Color leaves = mix(p.leaves, p.leavesAlt, variant);
  std::vector<Color> paint{p.trunk};
  if (pine) {
    // Each pine tier takes two entries, the cone and its tip. Outside the snow palette the tip
    // gets the leaf colour and merges with its tier.
    for (int i = 0; i < 3; ++i) paint.insert(paint.end(), {leaves, p.snow ? p.ground : leaves});
  } else {
    paint.insert(paint.end(), {leaves, mix(leaves, p.leavesAlt, 0.5f)});
  }
  return Mesh::Deferred("Combined", [pine, paint] {
    // Both shapes are made when the first tree of either kind is read, then kept for the whole
    // run.
    static const TreeShape shapes[2] = {treeShape(false), treeShape(true)};
    const TreeShape& shape = shapes[pine ? 1 : 0];
    // A copy is needed because the shape is shared: painting it directly would recolour the source
    // of later trees.
    auto out = std::make_shared<Mesh>(*shape.mesh);
    std::vector<Color>& colors = out->colors();
    size_t from = 0;
    for (size_t i = 0; i < paint.size(); ++i) {
      // Each part's vertices run from the previous end to its own. paint must not have more
      // entries than partEnds, or this reads past the end.
      std::fill(colors.begin() + static_cast<std::ptrdiff_t>(from),
                colors.begin() + static_cast<std::ptrdiff_t>(shape.partEnds[i]), paint[i]);
      from = shape.partEnds[i];
    }
    return out;
  });
}

// Meshes are not changed once built (painting a bike copies first), so identical shapes
// share one mesh across objects and scene builds instead of being rebuilt each time.
template <class Build>
std::shared_ptr<Mesh> sharedMesh(const char* shape, std::vector<float> key, Build build) {
  // The key must hold every value that the build depends on, or two different shapes would share
  // one mesh. Each lambda passed in has its own type and therefore its own map. Entries are never
  // removed.
  static std::map<std::pair<std::string, std::vector<float>>, std::shared_ptr<Mesh>> made;
  std::shared_ptr<Mesh>& m = made[{shape, std::move(key)}];
  // The build runs at once, inside this call, so the lambdas passed in may capture locals by
  // reference.
  if (!m) m = build();
  return m;
}

// Scenery is grouped on the terrain's own 8 x 8 chunk grid, so a group of trees is never
// drawn where the ground under it is already culled (trees hanging in the sky).
constexpr int kSceneryGrid = 8;
// A sector's index is its z row times 8 plus its x column, from 0 to 63.
constexpr int kScenerySectors = kSceneryGrid * kSceneryGrid;

void addColor(std::vector<float>& key, Color c) {
  key.insert(key.end(), {c.r, c.g, c.b, c.a});
}

std::shared_ptr<Mesh> rockMesh(Color c, float s) {
  return Mesh::Sphere(s, 6, 4, c);
}

}  // namespace

// Made on first use and never destroyed, so callers may keep a pointer to it. BuildRiding relies
// on that for levels whose content is built only when they are opened.
const Palette& Palette::Forest() {
  static Palette p = [] {
    Palette f;
    f.snow = false;
    f.ground = H::Hex(0x508c3b);
    f.groundAlt = H::Hex(0x5f9c45);
    f.shade = H::Hex(0x3f7534);
    f.trunk = H::Hex(0x6b4a2b);
    f.leaves = H::Hex(0x2f7a3a);
    f.leavesAlt = H::Hex(0x4f9a3a);
    f.rock = H::Hex(0x8a877d);
    f.water = H::Hex(0x3c7fb8, 0.8f);
    f.sky = H::Hex(0x3f7fd6);
    f.horizon = H::Hex(0xdfe9e6);
    f.fog = H::Hex(0xc9dccf);
    f.sun = Color(1.0f, 0.93f, 0.78f, 1);
    f.ambient = Color(0.46f, 0.46f, 0.40f, 1);
    f.ring = H::Hex(0xffb627);
    f.ringNext = H::Hex(0x38ff7a);
    f.mountain = H::Hex(0x5b7048);
    f.peak = H::Hex(0x7d8a6a);
    f.dry = H::Hex(0x9a9a52);
    f.track = H::Hex(0x8c6e4a);
    f.trackEdge = H::Hex(0x735a3c);
    f.rut = H::Hex(0x5e4731);
    f.flower = H::Hex(0xffd84a);
    f.flowerAlt = H::Hex(0xf4f1ff);
    f.cap = H::Hex(0xc23b2b);
    f.marker = H::Hex(0xf4f1e8);
    f.sign = H::Hex(0xffc928);
    f.range = H::Hex(0x6f8fa0);
    f.rangeSnow = H::Hex(0xdfe8ee);
    f.fogStart = 90.0f;
    f.fogEnd = 330.0f;
    return f;
  }();
  return p;
}

// Fills the same fields as the forest palette. The snow flag does more than pick colours: it also
// selects the frozen lake, the snow tips on pines, the scenery's conifers and the steeper range.
const Palette& Palette::Snow() {
  static Palette p = [] {
    Palette s;
    s.snow = true;
    // Snow that reads: blue-grey shade and a low, warm sun against a deep sky, so ground,
    // horizon and sky are three planes and not one white.
    s.ground = H::Hex(0xd6e0ee);
    s.groundAlt = H::Hex(0xbccbe0);
    s.shade = H::Hex(0x9fb3cf);
    s.trunk = H::Hex(0x5a4030);
    s.leaves = H::Hex(0x24544a);
    s.leavesAlt = H::Hex(0x2f6556);
    s.rock = H::Hex(0x6f7d90);
    s.water = H::Hex(0x8fc7e6, 0.92f);
    s.sky = H::Hex(0x2c5aa8);
    s.horizon = H::Hex(0xf4c9ae);
    s.fog = H::Hex(0xc6d2e6);
    s.sun = Color(1.0f, 0.88f, 0.74f, 1);
    s.ambient = Color(0.42f, 0.48f, 0.66f, 1);
    s.ring = H::Hex(0xff4a1c);
    s.ringNext = H::Hex(0x13c26b);
    s.mountain = H::Hex(0x7088aa);
    s.peak = H::Hex(0xf4f8ff);
    s.dry = H::Hex(0xb2c4dd);
    s.track = H::Hex(0xaebcd1);
    s.trackEdge = H::Hex(0x95a6c0);
    s.rut = H::Hex(0x8293b0);
    s.flower = H::Hex(0xeef4fb);
    s.flowerAlt = H::Hex(0xc9d7ea);
    s.cap = H::Hex(0xf4f8fc);
    s.marker = H::Hex(0xff8a2a);
    s.sign = H::Hex(0xffc928);
    s.range = H::Hex(0x566f94);
    s.rangeSnow = H::Hex(0xf2f6fb);
    s.fogStart = 60.0f;
    s.fogEnd = 260.0f;
    return s;
  }();
  return p;
}

float TerrainHeight(float x, float z) {
  float r = std::sqrt(x * x + z * z);
  // The riding area is exactly flat, and the hills start from t = 0 at its rim, so there is no
  // step between them.
  if (r <= kPlayRadius) return 0.0f;
  // Hills rise beyond the riding area and close the valley in.
  float t = Mathf::Clamp01((r - kPlayRadius) / 140.0f);
  // A smooth rise to 45 over 140 units. Halfway, at t = 0.5, the ridge is 22.5 and the bumps add 0
  // to 9; from t = 1 outwards the total lies between 45 and 63.
  float ridge = t * t * (3.0f - 2.0f * t) * 45.0f;
  float bumps = (std::sin(x * 0.021f) * std::cos(z * 0.017f) + 1.0f) * 9.0f * t;
  return ridge + bumps;
}

float Hash01(float x, float z) {
  return hash(x, z);
}

// Value noise: random values on a lattice with cells of the given scale, blended smoothly between
// the four corners around the point. The result stays within 0 to 1, and scale must not be zero.
float Noise(float x, float z, float scale) {
  float fx = x / scale, fz = z / scale;
  // Floor rather than a cast keeps the fractions within 0 to 1 for negative coordinates as well.
  float ix = std::floor(fx), iz = std::floor(fz);
  float tx = fx - ix, tz = fz - iz;
  tx = tx * tx * (3.0f - 2.0f * tx);
  tz = tz * tz * (3.0f - 2.0f * tz);
  float a = hash(ix, iz), b = hash(ix + 1, iz), c = hash(ix, iz + 1), d = hash(ix + 1, iz + 1);
  // Blends along x on both lattice rows first, then along z between the two results.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

namespace {
float smooth(float lo, float hi, float v) {
  // lo must be below hi, as equal bounds would divide by zero.
  float t = Mathf::Clamp01((v - lo) / (hi - lo));
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

Color GroundColour(const Palette& p, float x, float z) {
  // The layers use different scales and shifted coordinates, so their patches do not fall on top
  // of each other. Shade covers at most 55 percent and the dry patches at most 75.
  Color c = mix(p.ground, p.groundAlt, Noise(x, z, 30.0f));
  c = mix(c, p.shade, smooth(0.55f, 0.85f, Noise(x - 40.0f, z + 90.0f, 75.0f)) * 0.55f);
  c = mix(c, p.dry, smooth(0.6f, 0.9f, Noise(x + 71.0f, z - 13.0f, 14.0f)) * 0.75f);
  // Light over swells that are not there: the slope of a smooth field, against the sun's
  // way across the ground (from the south-west, as Sky sets it).
  const float e = 2.0f, scale = 24.0f;
  // The difference between two samples 4 units apart, multiplied by the scale, gives the slope per
  // lattice cell rather than per unit.
  float dx = (Noise(x + e, z, scale) - Noise(x - e, z, scale)) / (2.0f * e) * scale;
  float dz = (Noise(x, z + e, scale) - Noise(x, z - e, scale)) / (2.0f * e) * scale;
  // The factors -0.57 and 0.82 are the sine and cosine of the sun's yaw of -35 degrees. Ground
  // rising along the light's way faces the sun and brightens. If the yaw in Sky changes, these
  // must change with it.
  float light = 1.0f + (p.snow ? 0.22f : 0.14f) * (dx * -0.57f + dz * 0.82f);
  // Squares of 3 by 3 units vary by up to 2.5 percent either way, which breaks up the smooth
  // patches.
  light += (hash(std::floor(x / 3.0f), std::floor(z / 3.0f)) - 0.5f) * 0.05f;
  return Color(Mathf::Clamp01(c.r * light), Mathf::Clamp01(c.g * light),
               Mathf::Clamp01(c.b * light), 1.0f);
}

// One material serves every object drawn without its own, so changing its colour would tint them
// all.
std::shared_ptr<Material> FlatShared() {
  static std::shared_ptr<Material> m = Material::Create(Color::white());
  return m;
}
// The static pointer in FlatShared keeps ownership; callers must not delete the result.
Material* Flat() {
  return FlatShared().get();
}

// Each call makes a new material, so a caller can tint its own without touching other objects. The
// emission is 60 percent of the given colour, while the base stays white to let the mesh colours
// through.
std::shared_ptr<Material> Glow(Color c) {
  auto m = Material::Create(Color::white());
  m->emissionColor = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);
  return m;
}

// The render settings are global and stay until overwritten, which is why each fog, ambient and
// sky value is set here for both palettes.
void Sky(const Palette& p) {
  RenderSettings::fog = true;
  RenderSettings::fogColor = p.fog;
  RenderSettings::fogStartDistance = p.fogStart;
  RenderSettings::fogEndDistance = p.fogEnd;
  RenderSettings::ambientLight = p.ambient;
  RenderSettings::skyTopColor = p.sky;
  RenderSettings::skyHorizonColor = p.horizon;
  RenderSettings::skyGroundColor = p.shade;
  GameObject* sun = GameObject::Create("Sun");
  // The yaw is repeated as fixed factors in GroundColour's painted light. Only the pitch differs
  // between the palettes, giving the snow a lower sun.
  sun->transform()->setRotation(Quaternion::Euler(p.snow ? 35.0f : 48.0f, -35.0f, 0));
  Light* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = p.sun;
  l->intensity = p.snow ? 1.0f : 1.15f;
}

namespace {
// Distance on the ground from a point to the segment a-b.
float groundDistance(Vector3 pt, Vector3 a, Vector3 b) {
  Vector2 p2{pt.x, pt.z}, a2{a.x, a.z}, ab{b.x - a.x, b.z - a.z};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // Projects the point onto the segment and clamps to its ends. For a segment from x 0 to 10, a
  // point at x 5, z 3 is 3 away, while one at x 13, z 4 clamps to the end and is 5 away. A segment
  // of zero length counts as its first point.
  float t =
      len2 > 0.0f ? Mathf::Clamp01(((p2.x - a2.x) * ab.x + (p2.y - a2.y) * ab.y) / len2) : 0.0f;
  float dx = p2.x - (a2.x + ab.x * t), dy = p2.y - (a2.y + ab.y * t);
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// The route is a line through the start and the rings. An empty one is allowed and leaves the
// ground without its finer chunks.
void Terrain(const Palette& p, Transform* parent, const std::vector<Vector3>& route) {
  GameObject* ground = GameObject::Create("Terrain", parent);
  ground->tag = Tags::kStreet;
  // Collider: one heightfield over the whole ground, 10 m cells.
  const int res = 121;
  std::vector<float> heights(static_cast<size_t>(res * res));
  // 121 samples span 120 cells, hence the division by res - 1; dividing by res would stop the
  // collider short of the far edge.
  const float half = kTerrainSize * 0.5f, cell = kTerrainSize / (res - 1);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x)
      heights[static_cast<size_t>(z * res + x)] = TerrainHeight(-half + x * cell, -half + z * cell);
  // The height samples start at the corner, so the object is moved there to centre the ground on
  // the world origin.
  ground->transform()->setPosition({-half, 0, -half});
  ground->AddComponent<TerrainCollider>()->SetHeights(res, res, {kTerrainSize, kTerrainSize},
                                                      std::move(heights));
  // Drawing: 8 x 8 chunks so the camera's far plane and frustum drop most of them.
  const int chunks = 8;
  const float size = kTerrainSize / chunks;
  for (int cz = 0; cz < chunks; ++cz)
    for (int cx = 0; cx < chunks; ++cx) {
      float ox = -half + (cx + 0.5f) * size, oz = -half + (cz + 0.5f) * size;
      // The grid passes coordinates relative to the chunk, and adding ox and oz makes them world
      // positions, so patterns run on across chunk borders. The palette is captured by value
      // because the mesh is built later.
      auto colour = [p, ox, oz](float x, float z, float h, Vector3 n) {
        Color c = GroundColour(p, x + ox, z + oz);
        // Rock blends in from height 8 and is complete at 28, so height 18 is half rock. The peak
        // colour takes over from 38 to 48, and slopes steeper than about 26 degrees are half
        // shaded.
        if (h > 8.0f) c = mix(c, p.mountain, Mathf::Clamp01((h - 8.0f) / 20.0f));
        if (h > 38.0f) c = mix(c, p.peak, Mathf::Clamp01((h - 38.0f) / 10.0f));
        if (n.y < 0.9f) c = mix(c, p.shade, 0.5f);
        return c;
      };
      auto height = [ox, oz](float x, float z) { return TerrainHeight(x + ox, z + oz); };
      float r = std::sqrt(ox * ox + oz * oz);
      // Chunks this far inside the rim are flat right to their corners and need less detail than
      // the hills.
      int detail = r < kPlayRadius - size ? 6 : 9;
      // Finer where the route runs: up close the ground shows its patches and light.
      const float reach = size * 0.71f + 40.0f;
      // The reach is the chunk's half diagonal plus 40 units. Only flat chunks are refined, so
      // neighbours of different detail still meet at height 0 without gaps; refining a hill chunk
      // would break that. Writing k + 1 keeps an empty route from wrapping around.
      for (size_t k = 0; k + 1 < route.size() && detail == 6; ++k)
        if (groundDistance({ox, 0, oz}, route[k], route[k + 1]) < reach) detail = 12;
      GameObject* chunk = GameObject::Create("TerrainChunk", ground->transform());
      // This is a world position; a local one would be shifted by the corner offset of the ground
      // object.
      chunk->transform()->setPosition({ox, 0, oz});
      draw(chunk, Mesh::Deferred("Terrain", [=] {
             return Mesh::TerrainGrid(size, size, detail, height, colour);
           }));
    }

  // The river (forest) or frozen lake (valley): ridden over, tagged as water.
  GameObject* water = GameObject::Create(p.snow ? "FrozenLake" : "River", parent);
  water->tag = Tags::kWater;
  Vector3 wsize =
      p.snow ? Vector3(kLakeSize, 0.1f, kLakeSize) : Vector3(2.0f * kPlayRadius, 0.1f, kRiverWidth);
  // The slab is 0.1 thick and centred at -0.02, so its top lies at 0.03, just above the flat
  // ground at 0. Wheels therefore meet the water's collider first.
  water->transform()->setPosition(p.snow ? Vector3(kLakeX, -0.02f, kLakeZ)
                                         : Vector3(0, -0.02f, kRiverZ));
  if (p.snow) water->transform()->setRotation(Quaternion::Euler(0, 45, 0));
  water->AddComponent<BoxCollider>()->setSize(wsize);
  // Comes after the placement because the ice pattern is taken from the object's world position.
  WaterLook(water, wsize, p);
}

namespace {
std::shared_ptr<Mesh> sceneryMesh(const Palette& p, int sector);
}  // namespace

// The combined meshes hold world positions and their objects get no offset, so the parent must
// stay at the origin without rotation or scale.
void Scenery(const Palette& p, Transform* parent) {
  // Trees and rocks on the slopes around the riding area, combined per terrain chunk.
  GameObject* root = GameObject::Create("Scenery", parent);
  for (int s = 0; s < kScenerySectors; ++s) {
    std::shared_ptr<Mesh> m = sceneryMesh(p, s);
    if (!m) continue;
    GameObject* g = GameObject::Create("Trees", root->transform());
    draw(g, std::move(m));
  }
}

namespace {
// All sectors of one palette, built together and kept; null for an empty sector.
std::shared_ptr<Mesh> sceneryMesh(const Palette& p, int sector) {
  // The second entry is the sector slot, rewritten below while the rest of the key stays the same.
  std::vector<float> key{p.snow ? 1.0f : 0.0f, static_cast<float>(sector)};
  for (Color c : {p.leaves, p.leavesAlt, p.trunk, p.ground, p.rock}) addColor(key, c);
  static std::map<std::vector<float>, std::shared_ptr<Mesh>> made;
  // A stored null is a valid answer too: it marks an empty sector and avoids building everything
  // again.
  if (auto it = made.find(key); it != made.end()) return it->second;
  const int sectors = kScenerySectors;
  std::vector<std::vector<Mesh::CombineInstance>> parts(sectors);
  std::vector<std::shared_ptr<Mesh>> kinds;
  // Seen from the floor only, far off on the slopes: a shape or two each.
  for (int v = 0; v < 3; ++v) {
    MeshRecipe t;
    Color leaves = mix(p.leaves, p.leavesAlt, v * 0.5f);
    // The snow palette uses conifers for the three tree kinds; the forest uses round trees for
    // kinds 0 and 1 and a conifer for kind 2.
    if (p.snow || v == 2) {
      t.Cylinder({0, 0.6f, 0}, 0.3f, 1.2f, p.trunk, Quaternion::identity(), 3);
      t.Cone({0, 3.4f, 0}, 2.2f, 0.0f, 5.6f, leaves, Quaternion::identity(), 5, true);
      if (p.snow) t.Cone({0, 5.0f, 0}, 1.0f, 0.0f, 2.6f, p.peak, Quaternion::identity(), 5, true);
    } else {
      t.Cylinder({0, 1.3f, 0}, 0.28f, 2.6f, p.trunk, Quaternion::identity(), 3);
      t.Ball({0, 3.6f, 0}, {1.9f, 1.7f, 1.9f}, leaves, Quaternion::identity(), 5, 3);
    }
    kinds.push_back(t.Make("Tree"));
  }
  kinds.push_back(rockMesh(p.rock, 1.6f));
  for (int i = 0; i < 260; ++i) {
    float a = hash(static_cast<float>(i), 1.7f) * 2.0f * Mathf::PI;
    // Between 15 and 165 units beyond the riding area, so none of these trees, which have no
    // colliders, stands where the player rides.
    float r = kPlayRadius + 15.0f + hash(2.3f, static_cast<float>(i)) * 150.0f;
    float x = std::sin(a) * r, z = std::cos(a) * r;
    // Every seventh piece is a rock, kind 3, and the others cycle through the trees: piece 14 is a
    // rock, piece 8 a tree of kind 2.
    int kind = i % 7 == 0 ? 3 : i % 3;
    float s = 0.8f + hash(static_cast<float>(i), 9.1f) * 0.9f;
    const float cellSize = kTerrainSize / kSceneryGrid, half = kTerrainSize * 0.5f;
    // The clamp puts anything past the ground's edge into the outermost sector instead of indexing
    // outside the list.
    int cx = std::clamp(static_cast<int>((x + half) / cellSize), 0, kSceneryGrid - 1);
    int cz = std::clamp(static_cast<int>((z + half) / cellSize), 0, kSceneryGrid - 1);
    int into = cz * kSceneryGrid + cx;
    // Sunk by 0.2 so that the downhill side of a trunk does not hang above the slope.
    parts[into].push_back(
        {kinds[kind].get(), Matrix4x4::TRS({x, TerrainHeight(x, z) - 0.2f, z},
                                           Quaternion::Euler(0, i * 37.0f, 0), {s, s, s})});
  }
  for (int s = 0; s < sectors; ++s) {
    key[1] = static_cast<float>(s);
    // Each deferred mesh keeps its own copy of the list of kinds, since its parts point into those
    // shared meshes.
    made[key] = parts[s].empty() ? nullptr : combineLater(std::move(parts[s]), kinds);
  }
  // The loop left the slot at the last sector, so the requested one is put back before the lookup.
  key[1] = static_cast<float>(sector);
  return made[key];
}
}  // namespace

void Range(const Palette& p, Transform* parent) {
  GameObject* range = GameObject::Create("Range", parent);
  range->AddComponent<Backdrop>();
  auto mesh = sharedMesh("range", {p.snow ? 1.0f : 0.0f}, [&p] {
    MeshRecipe m;
    // Two rows of peaks, the far one paler; the haze of distance is in their colours, as
    // fog does not reach this far.
    const float radius[2] = {345.0f, 375.0f};
    for (int row = 1; row >= 0; --row) {
      const int peaks = row ? 22 : 28;
      Color far = mix(p.range, p.horizon, row ? 0.45f : 0.25f);
      for (int i = 0; i < peaks; ++i) {
        // Peaks are spread evenly, then pushed on by up to 0.35 of a step. In the near row of 28,
        // a step is about 12.9 degrees and the push at most 4.5. The far row is also turned by
        // half a step to fill gaps.
        float a = (i + 0.5f * row + 0.35f * hash(static_cast<float>(i), row + 3.0f)) / peaks *
                  2.0f * Mathf::PI;
        // Heights run from 28 to 62 in snow and from 14 to 30 in the forest, where the wider base
        // turns them into low hills.
        float h = (p.snow ? 28.0f : 14.0f) +
                  hash(row + 1.0f, static_cast<float>(i)) * (p.snow ? 34.0f : 16.0f);
        float base = h * (p.snow ? 1.05f : 2.2f);
        // Cones are centred on their position, so this puts the foot at -12, below the ground, and
        // the tip at h - 12.
        Vector3 at{std::sin(a) * radius[row], h * 0.5f - 12.0f, std::cos(a) * radius[row]};
        Color c = mix(far, p.fog, hash(static_cast<float>(i), 7.0f + row) * 0.2f);
        m.Cone(at, base, 0.0f, h, c, Quaternion::Euler(0, i * 47.0f, 0), p.snow ? 5 : 7, true);
        // The cap spans 0.175 h to 0.505 h above the peak's centre. There the peak is 0.325 of its
        // base wide and the cap 0.33, so the cap just encloses the tip. It needs the same turn and
        // five sides for the faces to line up.
        if (p.snow)
          m.Cone(at + Vector3(0, h * 0.34f, 0), base * 0.33f, 0.0f, h * 0.33f,
                 mix(p.rangeSnow, p.horizon, row ? 0.3f : 0.15f),
                 Quaternion::Euler(0, i * 47.0f, 0), 5, true);
      }
    }
    return m.Make("Range");
  });
  // One unlit material for both palettes. Fog is off because the peaks stand beyond both fog end
  // distances, 330 and 260, and would fade into the fog colour.
  static std::shared_ptr<Material> hazy = [] {
    auto m = Material::Create(Color::white(), ShaderKind::Unlit);
    m->fog = false;
    return m;
  }();
  draw(range, mesh, hazy);
}

void RingLook(GameObject* obj, float size, const Palette& p) {
  // The tube grows with the ring, so a ring still reads as a ring a hundred metres away.
  const float tube = std::max(0.22f, size * 0.09f);
  // White, with the colour on the material instead, so rings of equal size share a mesh whatever
  // their colour. The tube is derived from the size, which is why size alone is enough as key.
  // Size 5 gives a tube of 0.45; below about 2.4 the minimum of 0.22 applies.
  auto torus = sharedMesh("ring", {size},
                          [&] { return Mesh::Torus(size * 0.5f, tube, 20, 6, Color::white()); });
  MeshRenderer* r = draw(obj, std::move(torus), Glow(p.ring));
  r->material()->color = p.ring;
}

// The renderer sits on a child, which lets BuildLevelContent spin the face while the coin and its
// trigger keep still.
void CoinLook(GameObject* obj) {
  GameObject* disc = part(
      "CoinFace", obj->transform(), {},
      sharedMesh("coin", {}, [] { return Mesh::Cylinder(0.45f, 0.12f, 12, H::Hex(0xffc83d)); }),
      Quaternion::Euler(90, 0, 0), Glow(H::Hex(0x8a5a00)));
  (void)disc;
}

// Any kind other than fire gets spikes. The origin is at ground level, and the caller adds the
// fail trigger.
void HazardLook(GameObject* obj, Vector3 size, const std::string& kind) {
  Transform* t = obj->transform();
  if (kind == "fire") {
    part("Pit", t, {0, 0.05f, 0}, Mesh::Box({size.x, 0.1f, size.z}, H::Hex(0x2b1d16)));
    for (int i = 0; i < 4; ++i) {
      // The remainder and the integer half of i pick the four quadrants, placing each flame a
      // quarter of the size from the centre.
      float fx = (i % 2 - 0.5f) * size.x * 0.5f, fz = (i / 2 - 0.5f) * size.z * 0.5f;
      part("Flame", t, {fx, 0.45f, fz}, Mesh::Box({0.5f, 0.8f, 0.5f}, H::Hex(0xff7a1a)),
           Quaternion::Euler(0, 45.0f * i, 0), Glow(H::Hex(0xff5a00)));
    }
    GameObject* fx = GameObject::Create("Fire", t);
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startColor = H::Hex(0xffa030, 0.8f);
    ps->main.startLifetime = 0.7f;
    ps->main.startSpeed = 2.0f;
    ps->main.startSize = 0.35f;
    // 30 particles a second living 0.7 seconds make about 21 at once, well below this limit.
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 30.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Box;
    ps->shape.scale = {size.x, 0.2f, size.z};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = H::Hex(0xffc040, 0.9f);
    ps->colorOverLifetime.end = H::Hex(0xff2000, 0.0f);
    fx->transform()->setLocalRotation(Quaternion::Euler(-90, 0, 0));
  } else {
    part("Base", t, {0, 0.06f, 0}, Mesh::Box({size.x, 0.12f, size.z}, H::Hex(0x3a3d44)));
    // One spike for each full 0.8 units, but at least two. A width of 3 gives three, at -1, 0 and
    // 1.
    int nx = std::max(2, static_cast<int>(size.x / 0.8f)),
        nz = std::max(2, static_cast<int>(size.z / 0.8f));
    std::vector<Mesh::CombineInstance> spikes;
    auto spike = Mesh::Cylinder(0.14f, 0.7f, 4, H::Hex(0xc9ced6));
    for (int i = 0; i < nx; ++i)
      for (int k = 0; k < nz; ++k)
        spikes.push_back(
            {spike.get(), Matrix4x4::TRS({(i + 0.5f) / nx * size.x - size.x * 0.5f, 0.45f,
                                          (k + 0.5f) / nz * size.z - size.z * 0.5f},
                                         Quaternion::Euler(0, 45, 0), {1, 1, 1})});
    // The list with spike keeps the single source mesh alive, as each combine entry only points to
    // it.
    part("Spikes", t, {}, combineLater(std::move(spikes), {spike}));
    // Warning stripes so the hazard reads from a distance.
    part("Stripe", t, {0, 0.13f, size.z * 0.5f + 0.15f},
         Mesh::Box({size.x, 0.02f, 0.3f}, H::Hex(0xffd400)));
    part("Stripe", t, {0, 0.13f, -size.z * 0.5f - 0.15f},
         Mesh::Box({size.x, 0.02f, 0.3f}, H::Hex(0xffd400)));
  }
}

// Parts are centred on the object, like the collider that the caller adds. That caller passes
// barrier for any trigger obstacle, and an unknown kind becomes a crate.
void ObstacleLook(GameObject* obj, Vector3 size, const std::string& kind, const Palette& p) {
  Transform* t = obj->transform();
  if (kind == "rock") {
    // A sphere of diameter 1 scaled by the size fills the collider's box as an ellipsoid.
    auto m = Mesh::Sphere(0.5f, 7, 5, p.rock);
    part("Rock", t, {}, m, Quaternion::Euler(0, 30, 0), nullptr)->transform()->setLocalScale(size);
  } else if (kind == "log") {
    // The cylinder stands upright by default; the turn lays it along x, with size.x as length and
    // size.y as thickness.
    part("Log", t, {}, Mesh::Cylinder(size.y * 0.5f, size.x, 8, p.trunk),
         Quaternion::Euler(0, 0, 90));
  } else if (kind == "barrier") {
    // A gate of light: a trigger obstacle, ridden into it fails.
    part("PostL", t, {-size.x * 0.5f, 0, 0}, Mesh::Box({0.3f, size.y, 0.3f}, H::Hex(0x30343c)));
    part("PostR", t, {size.x * 0.5f, 0, 0}, Mesh::Box({0.3f, size.y, 0.3f}, H::Hex(0x30343c)));
    for (int i = 0; i < 3; ++i)
      part("Beam", t, {0, -size.y * 0.3f + i * size.y * 0.3f, 0},
           Mesh::Box({size.x, 0.08f, 0.08f}, H::Hex(0xff2040)), Quaternion::identity(),
           Glow(H::Hex(0xff0030)));
  } else {
    part("Crate", t, {}, Mesh::Box(size, p.snow ? H::Hex(0x9c6b3f) : H::Hex(0xb07a45)));
    // Slightly wider than the crate, so the band's sides do not coincide with the crate's and
    // flicker.
    part("Band", t, {0, 0, 0},
         Mesh::Box({size.x * 1.02f, size.y * 0.15f, size.z * 1.02f}, H::Hex(0x5a3b1f)));
  }
}

void BoosterLook(GameObject* obj) {
  Transform* t = obj->transform();
  // The pad is 3 by 4, the same footprint as the booster trigger in BuildLevelContent; change both
  // together.
  part("Pad", t, {0, 0.04f, 0}, Mesh::Box({3.0f, 0.08f, 4.0f}, H::Hex(0x20232a)));
  for (int i = 0; i < 3; ++i)
    part("Arrow", t, {0, 0.1f, -1.2f + 1.2f * i}, Mesh::Box({1.4f, 0.04f, 0.35f}, H::Hex(0x2ee6ff)),
         Quaternion::Euler(0, 45, 0), Glow(H::Hex(0x00c8ff)));
}

void WaterLook(GameObject* obj, Vector3 size, const Palette& p) {
  if (p.snow) {
    // Ice: clear dark patches, frosted white ones and cracks, drawn opaque.
    Vector3 at = obj->transform()->position();
    // The position is part of the key because the pattern follows world noise, so equal sheets at
    // different places look different.
    auto ice = sharedMesh("ice", {size.x, size.z, at.x, at.z}, [&] {
      MeshRecipe m;
      const Color deep = H::Hex(0x6fa3cf), clear = H::Hex(0x9cc8e6), frost = H::Hex(0xdcedf8),
                  crack = H::Hex(0xf4faff);
      // Tiles are about 4 units wide and stretched to fit: a size of 10 gives two tiles of 5.
      // Sheets under 4 still get one.
      int nx = std::max(1, static_cast<int>(size.x / 4.0f)),
          nz = std::max(1, static_cast<int>(size.z / 4.0f));
      float cx = size.x / nx, cz = size.z / nz;
      for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
          float x0 = -size.x * 0.5f + i * cx, z0 = -size.z * 0.5f + k * cz;
          // Clear ice shows the dark water under it; frost lies in drifts across it.
          float n = Noise(at.x + x0, at.z + z0, 10.0f), f = Noise(at.x - x0, at.z + z0, 26.0f);
          Color c = mix(deep, clear, Mathf::Clamp01(n * 1.5f - 0.2f));
          c = mix(c, frost, Mathf::Clamp01((f - 0.58f) * 2.5f));
          c = mix(c, frost, hash(at.x + i, at.z + k) * 0.2f);
          m.Quad({x0, 0, z0}, {x0 + cx, 0, z0}, {x0 + cx, 0, z0 + cz}, {x0, 0, z0 + cz}, c);
        }
      // One crack per 300 square units: a sheet of 60 by 60 gets 12, and one smaller than 300 gets
      // none.
      for (int i = 0; i < static_cast<int>(size.x * size.z / 300.0f); ++i) {
        float x = (hash(static_cast<float>(i), 3.1f) - 0.5f) * size.x * 0.9f;
        float z = (hash(5.7f, static_cast<float>(i)) - 0.5f) * size.z * 0.9f;
        float a = hash(static_cast<float>(i), 8.3f) * 6.283f, len = 2.0f + 5.0f * hash(1.3f, i);
        // d is half the crack, 2 to 7 units long, and w lies at right angles to it with 1.2
        // percent of its length. The quad spans both to either side of c, which is raised a little
        // above the ice.
        Vector3 d{std::cos(a) * len, 0, std::sin(a) * len}, w{-d.z * 0.012f, 0, d.x * 0.012f};
        Vector3 c{x, 0.005f, z};
        m.Quad(c - d - w, c + d - w, c + d + w, c - d + w, crack);
      }
      return m.Make("Ice");
    });
    auto mat = Material::Create(Color::white());
    mat->emissionColor = Color(0.05f, 0.07f, 0.1f, 1);
    part("Surface", obj->transform(), {0, size.y * 0.5f + 0.01f, 0}, ice, Quaternion::identity(),
         mat);
    return;
  }
  // The mesh is white, so both the tint and the transparency come from the palette's water colour.
  auto mat = Material::Create(p.water);
  mat->blendMode = BlendMode::Transparent;
  part("Surface", obj->transform(), {0, size.y * 0.5f + 0.01f, 0},
       Mesh::Plane(size.x, size.z, 1, Color::white()), Quaternion::identity(), mat);
}

void RampLook(GameObject* obj, Vector3 size, const Palette& p) {
  draw(obj, Mesh::Box(size, p.snow ? H::Hex(0x8fa3b8) : H::Hex(0x9c6b3f)));
  // Marks the high end: the caller pitches the ramp so that it rises along local z. The stripe
  // starts 0.05 before the lip and rests on the surface.
  part("Edge", obj->transform(), {0, size.y * 0.5f + 0.01f, size.z * 0.5f - 0.2f},
       Mesh::Box({size.x, 0.02f, 0.3f}, H::Hex(0xffd400)));
}

void PropLook(GameObject* obj, const std::string& kind, const Palette& p) {
  Transform* t = obj->transform();
  // Taken from the world position, so the prop must be placed before this call. The same spot
  // keeps the same leaf tint.
  float v = hash(t->position().x, t->position().z);
  if (kind == "tree" || kind == "pine") {
    draw(obj, treeMesh(p, kind == "pine", v));
  } else if (kind == "rock") {
    draw(obj, rockMesh(p.rock, 1.0f));
  } else if (kind == "bush") {
    draw(obj, Mesh::Sphere(0.9f, 6, 4, mix(p.leaves, p.leavesAlt, v)));
  } else if (kind == "ice") {
    part("Ice", t, {0, 0.8f, 0}, Mesh::Cylinder(0.6f, 1.8f, 5, H::Hex(0xbfe6f7)),
         Quaternion::Euler(0, 0, 12), Glow(H::Hex(0x204050)));
  } else if (kind == "log") {
    part("Log", t, {0, 0.3f, 0}, Mesh::Cylinder(0.3f, 3.0f, 7, p.trunk),
         Quaternion::Euler(0, 0, 90));
  } else {
    part("Pole", t, {0, 1.5f, 0}, Mesh::Cylinder(0.06f, 3.0f, 5, H::Hex(0xdddddd)));
    part("Flag", t, {0.45f, 2.6f, 0}, Mesh::Box({0.9f, 0.6f, 0.03f}, p.ring));
  }
}

void MarkerLook(GameObject* obj) {
  part("Marker", obj->transform(), {}, Mesh::Cylinder(0.3f, 1.6f, 6, H::Hex(0xff3030)),
       Quaternion::identity(), Glow(H::Hex(0xff0000)));
}

// The three effects become children of the camera in the order they are created, and BuildBikes
// picks the booster effect by child index. Reordering them, or adding a child before them, would
// hand the bikes a different effect.
void CameraEffects(GameObject* camera) {
  auto burst = [camera](const char* name, Color c, int count, float speed) {
    GameObject* g = GameObject::Create(name, camera->transform());
    g->transform()->setLocalPosition({0, -0.6f, 2.5f});
    ParticleSystem* ps = g->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    // The effects stay silent until something plays them, rather than firing when the scene opens.
    ps->main.playOnAwake = false;
    ps->main.startColor = c;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = speed;
    ps->main.startSize = 0.12f;
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.2f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = c;
    ps->colorOverLifetime.end = Color(c.r, c.g, c.b, 0);
    return ps;
  };
  burst("CoinBurst", H::Hex(0xffd040), 24, 2.0f);
  // Starts from the burst setup with no particles, then becomes a steady looping stream.
  ParticleSystem* lines = burst("BoosterLines", H::Hex(0x9fe8ff, 0.7f), 0, 0.0f);
  lines->main.loop = true;
  // A negative speed sends the streaks back towards the camera. In 0.25 seconds they cover 3 of
  // the 4 units between their start and the camera, so they vanish before reaching it.
  lines->main.startSpeed = -12.0f;
  lines->main.startLifetime = 0.25f;
  lines->emission.rateOverTime = 60.0f;
  lines->emission.bursts.clear();
  lines->shape.shapeType = ParticleSystemShapeType::Box;
  lines->shape.scale = {3.0f, 2.0f, 0.2f};
  lines->transform()->setLocalPosition({0, 0, 4.0f});
  burst("BoosterBurst", H::Hex(0x2ee6ff), 30, 3.0f);
}

}  // namespace rr::riding
