#include "src/scenes/roadside.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "src/scenes/mesh_recipe.h"
#include "src/scenes/riding_visuals.h"

using namespace engine;

namespace rr::riding {

namespace {

using H = Color;

Color mix(Color a, Color b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}
Color shade(Color c, float f) {
  return Color(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), 1.0f);
}

// Draws of its own for each level, repeatable: the look of a level never changes.
class Draws {
 public:
  explicit Draws(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
  float next() {
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
  }
  float in(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  uint32_t s_;
};

// The riding line on the ground, with a coarse grid of which segments come near each
// cell, so asking how far a spot is from the line looks at a few segments, not all.
class Line {
 public:
  // Distances beyond `reach` need not be exact: they read as at least `reach`.
  Line(const std::vector<Vector3>& route, float reach) : reach_(reach) {
    for (Vector3 v : route) pts_.push_back({v.x, 0.0f, v.z});
    near_.resize(static_cast<size_t>(kCells * kCells));
    for (size_t k = 0; k + 1 < pts_.size(); ++k) {
      Vector3 a = pts_[k], b = pts_[k + 1];
      int x0 = cell(std::min(a.x, b.x) - reach), x1 = cell(std::max(a.x, b.x) + reach);
      int z0 = cell(std::min(a.z, b.z) - reach), z1 = cell(std::max(a.z, b.z) + reach);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) near_[static_cast<size_t>(z * kCells + x)].push_back(k);
    }
  }
  const std::vector<Vector3>& points() const { return pts_; }
  float distance(Vector3 p) const {
    float best = reach_ * reach_;
    for (size_t k : near_[static_cast<size_t>(cell(p.z) * kCells + cell(p.x))]) {
      Vector3 a = pts_[k], ab = pts_[k + 1] - a;
      float len2 = ab.x * ab.x + ab.z * ab.z;
      float t = len2 > 0.0f ? Mathf::Clamp01(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2) : 0;
      float dx = p.x - (a.x + ab.x * t), dz = p.z - (a.z + ab.z * t);
      best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
  }

 private:
  // Cells over the whole ground (the level lies within it); anything off it is clamped in.
  static constexpr float kGrid = 32.0f;
  static constexpr int kCells = static_cast<int>(kTerrainSize / kGrid) + 1;
  static int cell(float v) {
    return std::clamp(static_cast<int>(std::floor((v + kTerrainSize * 0.5f) / kGrid)), 0,
                      kCells - 1);
  }
  float reach_;
  std::vector<Vector3> pts_;
  std::vector<std::vector<size_t>> near_;
};

bool inWater(const Palette& p, Vector3 at, float margin) {
  if (!p.snow) return std::fabs(at.z - kRiverZ) < kRiverWidth * 0.5f + margin;
  // The frozen lake is a square turned by 45 degrees.
  float dx = at.x - kLakeX, dz = at.z - kLakeZ;
  float u = (dx - dz) * 0.7071f, v = (dx + dz) * 0.7071f;
  float half = kLakeSize * 0.5f + margin;
  return std::fabs(u) < half && std::fabs(v) < half;
}

// --------------------------------------------------------------- props

// Each kind of prop is written down once and placed by reference.
using Proto = std::shared_ptr<const MeshRecipe>;
Proto proto(MeshRecipe m) {
  return std::make_shared<const MeshRecipe>(std::move(m));
}

// A tree up close and the same tree far off.
struct Tree {
  Proto near, far;
};

struct Props {
  std::vector<Tree> trees, pines;
  std::vector<Proto> small, verge, rocks, far;
  Proto marker, fence, sign;
};

MeshRecipe broadleaf(const Palette& p, Color leaves) {
  MeshRecipe m;
  m.Cylinder({0, 1.3f, 0}, 0.22f, 2.6f, p.trunk, Quaternion::identity(), 4);
  m.Ball({0, 3.5f, 0}, {1.9f, 1.6f, 1.9f}, leaves, Quaternion::Euler(0, 20, 0), 6, 3);
  m.Ball({0.9f, 4.3f, 0.4f}, {1.2f, 1.0f, 1.2f}, shade(leaves, 1.15f), Quaternion::identity(), 5,
         2);
  return m;
}

MeshRecipe birch(const Palette& p, Color leaves) {
  MeshRecipe m;
  m.Cylinder({0, 2.1f, 0}, 0.14f, 4.2f, H::Hex(0xe9e7de), Quaternion::identity(), 4);
  for (float y : {1.0f, 2.1f})
    m.Cylinder({0, y, 0}, 0.148f, 0.09f, H::Hex(0x2f2c28), Quaternion::identity(), 4);
  m.Ball({0, 4.5f, 0}, {1.2f, 1.8f, 1.2f}, mix(leaves, p.dry, 0.35f), Quaternion::identity(), 5, 3);
  return m;
}

// Tiers of cones; in the snow each wears a cap.
MeshRecipe pine(const Palette& p, Color leaves, float slim) {
  MeshRecipe m;
  m.Cylinder({0, 0.6f, 0}, 0.22f, 1.2f, p.trunk, Quaternion::identity(), 4);
  const float r[3] = {2.0f * slim, 1.55f * slim, 1.05f * slim};
  for (int i = 0; i < 3; ++i) {
    float y = 2.0f + 1.1f * i;
    m.Cone({0, y, 0}, r[i], 0.0f, 2.4f - 0.3f * i, shade(leaves, 1.0f + 0.06f * i),
           Quaternion::Euler(0, 25.0f * i, 0), 6, true);
    if (p.snow && i > 0)
      m.Cone({0, y + 0.55f, 0}, r[i] * 0.62f, 0.0f, 1.0f - 0.1f * i, p.cap,
             Quaternion::Euler(0, 25.0f * i + 12.0f, 0), 5, true);
  }
  return m;
}

// What a tree is far off: one shape in its colours, a tenth of the triangles.
MeshRecipe farTree(const Palette& p, Color leaves, bool round) {
  MeshRecipe m;
  if (round) {
    m.Cone({0, 1.2f, 0}, 0.3f, 0.2f, 2.4f, p.trunk, Quaternion::identity(), 3, true);
    m.Ball({0, 3.6f, 0}, {2.0f, 1.8f, 2.0f}, leaves, Quaternion::identity(), 4, 2);
  } else {
    m.Cone({0, 3.0f, 0}, 2.0f, 0.0f, 6.0f, leaves, Quaternion::identity(), 5, true);
    if (p.snow) m.Cone({0, 4.6f, 0}, 0.9f, 0.0f, 2.8f, p.cap, Quaternion::identity(), 5, true);
  }
  return m;
}

MeshRecipe bush(const Palette& p, Color leaves) {
  MeshRecipe m;
  m.Ball({0, 0.5f, 0}, {1.1f, 0.75f, 1.1f}, leaves, Quaternion::identity(), 5, 3);
  m.Ball({0.6f, 0.75f, 0.2f}, {0.7f, 0.55f, 0.7f}, shade(leaves, 1.12f), Quaternion::identity(), 4,
         2);
  if (p.snow) m.Ball({0.1f, 1.05f, 0}, {0.8f, 0.22f, 0.7f}, p.cap, Quaternion::identity(), 5, 3);
  return m;
}

MeshRecipe fern(Color c) {
  MeshRecipe m;
  for (int i = 0; i < 5; ++i) {
    Quaternion q = Quaternion::Euler(0, 72.0f * i, 0) * Quaternion::Euler(55, 0, 0);
    m.Cone(q * Vector3(0, 0.45f, 0), 0.14f, 0.0f, 0.9f, shade(c, 0.9f + 0.05f * (i % 3)), q, 3,
           true);
  }
  return m;
}

MeshRecipe tuft(Color c, Color head, bool flowers) {
  MeshRecipe m;
  for (int i = 0; i < 3; ++i) {
    Quaternion q = Quaternion::Euler(0, 120.0f * i, 0) * Quaternion::Euler(20, 0, 0);
    m.Cone(q * Vector3(0, 0.25f, 0), 0.07f, 0.0f, 0.5f, shade(c, 0.9f + 0.08f * i), q, 3, true);
    if (flowers) m.Cone(q * Vector3(0, 0.52f, 0), 0.1f, 0.0f, 0.08f, head, q, 4);
  }
  return m;
}

MeshRecipe mushroom(const Palette& p) {
  MeshRecipe m;
  m.Cylinder({0, 0.12f, 0}, 0.05f, 0.24f, H::Hex(0xf1ead8), Quaternion::identity(), 4);
  m.Cone({0, 0.28f, 0}, 0.16f, 0.0f, 0.14f, p.cap, Quaternion::identity(), 6);
  return m;
}

MeshRecipe rock(const Palette& p, float s) {
  MeshRecipe m;
  m.Ball({0, 0.3f * s, 0}, Vector3(1.0f, 0.65f, 0.85f) * s, p.rock, Quaternion::Euler(0, 30, 8), 5,
         3);
  m.Ball({0.7f * s, 0.18f * s, 0.3f * s}, Vector3(0.5f, 0.4f, 0.45f) * s, shade(p.rock, 0.85f),
         Quaternion::identity(), 5, 3);
  if (p.snow)
    m.Ball({0, 0.68f * s, 0}, Vector3(0.8f, 0.22f, 0.68f) * s, p.cap, Quaternion::Euler(0, 30, 8),
           5, 3);
  return m;
}

MeshRecipe drift(const Palette& p) {
  MeshRecipe m;
  m.Ball({0, 0.05f, 0}, {2.2f, 1.05f, 1.4f}, p.flower, Quaternion::Euler(0, 0, 12), 6, 4);
  m.Ball({1.3f, 0.0f, 0.5f}, {1.4f, 0.6f, 1.0f}, p.flowerAlt, Quaternion::Euler(0, 30, 0), 5, 3);
  return m;
}

MeshRecipe log(const Palette& p) {
  MeshRecipe m;
  m.Cylinder({0, 0.28f, 0}, 0.28f, 3.0f, p.trunk, Quaternion::Euler(0, 0, 90), 6);
  m.Cylinder({1.5f, 0.28f, 0}, 0.22f, 0.02f, H::Hex(0xc8a877), Quaternion::Euler(0, 0, 90), 6);
  return m;
}

// Posts that mark the line: white with a red band in the forest, orange snow poles in the
// valley.
MeshRecipe marker(const Palette& p) {
  MeshRecipe m;
  if (p.snow) {
    m.Cylinder({0, 0.9f, 0}, 0.07f, 1.8f, p.marker, Quaternion::identity(), 5);
    m.Cylinder({0, 1.55f, 0}, 0.075f, 0.2f, H::Hex(0x1c1c1f), Quaternion::identity(), 5);
  } else {
    m.Box({0, 0.45f, 0}, {0.12f, 0.9f, 0.12f}, p.marker);
    m.Box({0, 0.78f, 0}, {0.13f, 0.16f, 0.13f}, H::Hex(0xd8352a));
  }
  return m;
}

// A 3 m panel of rail fence along x.
MeshRecipe fence(const Palette& p) {
  MeshRecipe m;
  Color wood = shade(p.trunk, 1.25f);
  for (float x : {-1.5f, 1.5f}) m.Box({x, 0.55f, 0}, {0.13f, 1.1f, 0.13f}, shade(wood, 0.85f));
  for (float y : {0.45f, 0.85f}) m.Box({0, y, 0}, {3.0f, 0.1f, 0.06f}, wood);
  return m;
}

// A turn board: black chevrons on yellow, pointing along +x; the board faces -z.
MeshRecipe sign(const Palette& p) {
  MeshRecipe m;
  m.Box({0, 0.8f, 0.04f}, {0.1f, 1.6f, 0.1f}, H::Hex(0x55585e));
  m.Box({0, 1.7f, 0}, {1.3f, 0.6f, 0.05f}, p.sign);
  for (float x : {-0.3f, 0.15f})
    for (float s : {-1.0f, 1.0f})
      m.Box({x, 1.7f + s * 0.1f, -0.03f}, {0.28f, 0.08f, 0.01f}, H::Hex(0x1c1c1f),
            Quaternion::Euler(0, 0, -s * 40.0f));
  return m;
}

const Props& props(const Palette& p) {
  static std::map<bool, Props> made;
  auto it = made.find(p.snow);
  if (it != made.end()) return it->second;
  Props k;
  Color grass = mix(p.leaves, p.groundAlt, 0.35f);
  for (int v = 0; v < 3; ++v) {
    Color leaves = mix(p.leaves, p.leavesAlt, v * 0.5f);
    k.pines.push_back({proto(pine(p, leaves, 0.8f + 0.15f * v)), proto(farTree(p, leaves, false))});
    Color other = p.snow ? shade(leaves, 0.9f) : leaves;
    k.trees.push_back({proto(p.snow ? pine(p, other, 0.7f + 0.1f * v)
                                    : (v == 2 ? birch(p, leaves) : broadleaf(p, leaves))),
                       proto(farTree(p, other, !p.snow))});
    k.small.push_back(
        proto(p.snow ? (v == 2 ? bush(p, shade(p.leaves, 0.9f)) : drift(p))
                     : (v == 2 ? fern(p.leavesAlt) : bush(p, mix(leaves, p.shade, 0.4f)))));
    k.rocks.push_back(proto(rock(p, 0.7f + 0.35f * v)));
    k.far.push_back(proto(farTree(p, shade(leaves, 0.95f), !p.snow && v != 1)));
  }
  if (p.snow) {
    Color straw = H::Hex(0xa99a6e);
    k.verge = {proto(tuft(straw, straw, false)), proto(tuft(shade(straw, 0.85f), straw, false))};
  } else {
    k.verge = {proto(tuft(grass, p.flower, false)), proto(tuft(grass, p.flower, true)),
               proto(tuft(shade(grass, 0.9f), p.flowerAlt, true)), proto(mushroom(p))};
    k.small.push_back(proto(log(p)));
  }
  k.marker = proto(marker(p));
  k.fence = proto(fence(p));
  k.sign = proto(sign(p));
  return made.emplace(p.snow, std::move(k)).first->second;
}

// --------------------------------------------------------------- cells

// Props are combined per ground cell and kind, so the far plane and the frustum still
// drop most of them, a cell costs one draw call, and small things stop being drawn well
// before the trees do.
enum Layer { kTrack, kSmall, kBig, kBigFar, kFar, kLayers };
constexpr float kCell = 48.0f;
// Trees in detail this side of kDetail, as their far versions beyond it.
constexpr float kDetail = 80.0f;
constexpr float kReach[kLayers] = {170.0f, 50.0f, kDetail, 200.0f, 240.0f};

class Cells {
 public:
  MeshRecipe& at(Vector3 p, Layer layer) {
    int cx = static_cast<int>(std::floor(p.x / kCell)),
        cz = static_cast<int>(std::floor(p.z / kCell));
    return cells_[{layer, cx, cz}];
  }
  void place(const Proto& what, Vector3 at, float yaw, float scale, Layer layer) {
    this->at(at, layer).Add(
        what, Matrix4x4::TRS(at, Quaternion::Euler(0, yaw, 0), {scale, scale, scale}));
  }
  void place(const Tree& tree, Vector3 at, float yaw, float scale) {
    place(tree.near, at, yaw, scale, kBig);
    place(tree.far, at, yaw, scale, kBigFar);
  }
  void build(Transform* parent) {
    static const char* names[kLayers] = {"Track", "Undergrowth", "Trees", "TreesFarOff",
                                         "FarTrees"};
    for (auto& [key, recipe] : cells_) {
      if (recipe.empty()) continue;
      Layer layer = static_cast<Layer>(std::get<0>(key));
      GameObject* g = GameObject::Create(names[layer], parent);
      auto* r = g->AddComponent<MeshRenderer>(std::move(recipe).Make(names[layer]), FlatShared());
      r->maxDrawDistance = kReach[layer];
      if (layer == kBigFar) r->minDrawDistance = kDetail;
    }
  }

 private:
  std::map<std::tuple<int, int, int>, MeshRecipe> cells_;
};

// --------------------------------------------------------------- the track

// Over the ground and the ice alike.
constexpr float kTrackY = 0.05f;

void trackSegment(Cells& cells, const Palette& p, Vector3 a, Vector3 b) {
  Vector3 d = b - a;
  d.y = 0;
  float len = d.magnitude();
  if (len < 0.5f) return;
  Vector3 dir = d / len, side{dir.z, 0, -dir.x};
  const float w = kTrackHalfWidth;
  // Three strips across (edges darker), two ruts, pieces about 4 m long.
  const float across[4] = {-w, -w * 0.72f, w * 0.72f, w};
  int pieces = std::max(1, static_cast<int>(std::ceil(len / 4.0f)));
  for (int i = 0; i < pieces; ++i) {
    float t0 = len * i / pieces, t1 = len * (i + 1) / pieces;
    Vector3 c0 = a + dir * t0, c1 = a + dir * t1;
    c0.y = c1.y = kTrackY;
    Vector3 mid = (c0 + c1) * 0.5f;
    MeshRecipe& m = cells.at(mid, kTrack);
    float n = Noise(mid.x, mid.z, 9.0f);
    for (int s = 0; s < 3; ++s) {
      Color c = s == 1 ? mix(p.track, p.trackEdge, n * 0.45f) : p.trackEdge;
      c = shade(c, 0.96f + 0.08f * Hash01(mid.x + s, mid.z));
      m.Quad(c0 + side * across[s], c1 + side * across[s], c1 + side * across[s + 1],
             c0 + side * across[s + 1], c);
    }
    for (float r : {-0.6f, 0.6f}) {
      Vector3 lift{0, 0.004f, 0};
      m.Quad(c0 + side * (r - 0.14f) + lift, c1 + side * (r - 0.14f) + lift,
             c1 + side * (r + 0.14f) + lift, c0 + side * (r + 0.14f) + lift, p.rut);
    }
  }
}

// A round patch where two straights meet, so the bend has no notch.
void trackBend(Cells& cells, const Palette& p, Vector3 at) {
  at.y = kTrackY - 0.002f;
  MeshRecipe& m = cells.at(at, kTrack);
  const int n = 10;
  auto rim = [&](int i) {
    float a = 2.0f * Mathf::PI * i / n;
    return at + Vector3(std::cos(a), 0, std::sin(a)) * kTrackHalfWidth;
  };
  for (int i = 0; i < n; i += 2) m.Quad(at, rim(i), rim(i + 1), rim(i + 2), p.trackEdge);
}

}  // namespace

void Roadside(const std::vector<Vector3>& route, const Palette& p, Transform* parent) {
  if (route.size() < 2) return;
  const Line line(route, 45.0f);
  const Props& k = props(p);
  Cells cells;
  Draws draw(static_cast<uint32_t>(std::fabs(route[0].x * 131.0f + route[0].z * 17.0f)));

  auto fits = [&](Vector3 at, float clear) {
    if (std::sqrt(at.x * at.x + at.z * at.z) > kPlayRadius - 6.0f) return false;
    if (inWater(p, at, 2.0f)) return false;
    return line.distance(at) >= clear;
  };
  auto pick = [&](const auto& from) -> const auto& {
    return from[std::min(from.size() - 1, static_cast<size_t>(draw.next() * from.size()))];
  };

  const size_t last = line.points().size() - 1;
  for (size_t s = 0; s < last; ++s) {
    Vector3 a = line.points()[s], b = line.points()[s + 1];
    trackSegment(cells, p, a, b);
    if (s > 0) trackBend(cells, p, a);
    Vector3 d = b - a;
    float len = d.magnitude();
    if (len < 1.0f) continue;
    Vector3 dir = d / len, side{dir.z, 0, -dir.x};

    // Posts every 20 m, one side then the other.
    for (float t = 10.0f; t < len - 4.0f; t += 20.0f) {
      float sgn = (static_cast<int>(t / 20.0f) + static_cast<int>(s)) % 2 ? 1.0f : -1.0f;
      Vector3 at = a + dir * t + side * (sgn * (kClearLine - 0.7f));
      if (fits(at, kClearLine - 1.0f)) cells.place(k.marker, at, 0, 1.0f, kSmall);
    }
    // A fence along some straights in the forest.
    if (!p.snow && s % 3 == 1 && len > 30.0f) {
      float sgn = s % 2 ? 1.0f : -1.0f;
      float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg + 90.0f;
      for (float t = 8.0f; t < len - 8.0f; t += 3.0f) {
        Vector3 at = a + dir * (t + 1.5f) + side * (sgn * 6.8f);
        if (fits(at, 6.0f)) cells.place(k.fence, at, yaw, 1.0f, kSmall);
      }
    }
    // The roadside, both sides, in bands moving away from the line.
    for (float t = 0.0f; t < len; t += 4.0f) {
      for (float sgn : {-1.0f, 1.0f}) {
        Vector3 base = a + dir * (t + draw.in(0.0f, 4.0f));
        auto at = [&](float lo, float hi) { return base + side * (sgn * draw.in(lo, hi)); };
        float yaw = draw.in(0.0f, 360.0f);
        // Patches on the ground itself, lighter and darker: up close the floor is never one
        // shade.
        for (int n = 0; n < 2; ++n) {
          Vector3 v = at(kTrackHalfWidth + 1.5f, 30.0f);
          if (!fits(v, kTrackHalfWidth + 1.2f)) continue;
          float size = draw.in(0.7f, 2.4f), turn = draw.in(0.0f, 6.283f);
          Vector3 u{std::cos(turn) * size, 0, std::sin(turn) * size};
          Vector3 w{-u.z * draw.in(0.4f, 0.8f), 0, u.x * draw.in(0.4f, 0.8f)};
          v.y = 0.02f;
          Color c = mix(p.ground, draw.next() < 0.5f ? p.shade : p.dry, draw.in(0.3f, 0.6f));
          c = shade(c, draw.in(0.92f, 1.1f));
          cells.at(v, kSmall).Quad(v - u - w, v + u - w * 0.6f, v + u + w, v - u * 0.7f + w, c);
        }
        if (draw.next() < 0.35f) {
          Vector3 v = at(kClearLine, 11.0f);
          if (fits(v, kClearLine)) cells.place(pick(k.verge), v, yaw, draw.in(0.8f, 1.3f), kSmall);
        }
        if (draw.next() < 0.4f) {
          Vector3 v = at(8.5f, 16.0f);
          const Proto& what = draw.next() < 0.25f ? pick(k.rocks) : pick(k.small);
          if (fits(v, 8.0f)) cells.place(what, v, yaw, draw.in(0.75f, 1.25f), kSmall);
        }
        for (int n = 0; n < 2; ++n)
          if (draw.next() < 0.5f) {
            Vector3 v = at(16.0f, 55.0f);
            const Tree& what =
                draw.next() < (p.snow ? 0.55f : 0.35f) ? pick(k.pines) : pick(k.trees);
            if (fits(v, 14.0f)) cells.place(what, v, yaw, draw.in(0.8f, 1.35f));
          }
        if (draw.next() < 0.45f) {
          Vector3 v = at(55.0f, 110.0f);
          if (fits(v, 40.0f)) cells.place(pick(k.far), v, yaw, draw.in(1.0f, 1.5f), kFar);
        }
      }
    }
    // A turn board on the outside of each bend worth braking for, before its ring.
    if (s + 1 < last) {
      Vector3 out = line.points()[s + 2] - b;
      out.y = 0;
      float turn = Vector3::SignedAngle(dir, out.normalized(), Vector3::up());
      if (std::fabs(turn) > 25.0f && len > 20.0f) {
        float sgn = turn > 0 ? -1.0f : 1.0f;  // the outside of the bend
        Vector3 at = b - dir * 9.0f + side * (sgn * 7.0f);
        // The board faces the rider coming up; its chevrons point into the bend.
        float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
        if (fits(at, 5.5f)) {
          Quaternion q = Quaternion::Euler(0, yaw, 0);
          Matrix4x4 m = Matrix4x4::TRS(at, q, {turn > 0 ? 1.0f : -1.0f, 1, 1});
          cells.at(at, kSmall).Add(k.sign, m);
        }
      }
    }
  }
  GameObject* root = GameObject::Create("Roadside", parent);
  cells.build(root->transform());
}

}  // namespace rr::riding
