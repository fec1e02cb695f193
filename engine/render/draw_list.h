#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

// Packs a colour as RGBA bytes (little end first), as the GPU reads it.
uint32_t PackColor(Color c);

// What one visible renderer contributes: its pose and material values, drawn
// instanced with every other renderer of the same mesh and material kind.
struct InstanceData {
  float model[16];
  float color[4];
  float uvTransform[4];  // scale x, y, offset x, y
  float emission[4];
  float normalScale[4];  // 1 / scale^2 per axis, for normals under non-uniform scale
};

struct MeshBatch {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Texture> texture;  // null: untextured
  ShaderKind shader = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  bool cullFront = false;
  bool depthWrite = false;  // see-through batches; opaque ones always write depth
  bool fog = true;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

struct LightData {
  Vector3 position;
  Vector3 direction;
  Color color;  // times intensity
  float range = 10.0f;
  float spotCos = -2.0f;  // below -1: a point light
};

struct ParticleVertex {
  float x, y, z;
  float u, v;
  uint32_t color;
};

struct ParticleBatch {
  std::shared_ptr<Texture> texture;
  BlendMode blend = BlendMode::Transparent;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

// One camera's view of the frame.
struct CameraPass {
  Matrix4x4 view, projection, viewProjection;
  Vector3 position;
  Quaternion rotation;
  float tanHalfFov = 0.577f;
  float aspect = 1.0f;
  Rect viewport;        // pixels
  bool overUi = false;  // drawn after the first uiCommandsUnderPasses UI commands
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
  Color skyTop, skyHorizon, skyGround;
  Vector3 sunDirection{0, -1, 0};
  Color sunColor = Color::black();
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;
  std::vector<LightData> lights;       // point and spot, at most kMaxLights
  std::vector<MeshBatch> opaque;       // state-sorted
  std::vector<MeshBatch> transparent;  // back to front
  std::vector<ParticleBatch> particles;
  static constexpr int kMaxLights = 8;
};

// Screen-space triangles for the UI and overlays: pixels, bottom-left origin.
struct UiVertex {
  float x, y;
  float u, v;
  uint32_t color;
};

struct UiCommand {
  std::shared_ptr<Texture> texture;  // never null
  // False: the triangles cover flat parts of their picture, whose colour is already in
  // the vertex colours, and are drawn without a texture lookup.
  bool sampled = true;
  // False: every pixel the triangles cover comes out opaque, so they are drawn without
  // blending (the same pixels), and the rasteriser may drop what they hide.
  bool blended = true;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  Rect clip;    // pixels, when clipped
  Rect bounds;  // pixels the triangles reach, before clipping
};

class UiDrawList {
 public:
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiCommand> commands;
  // After DropHidden: the opaque quads, past the commands' indices. The 3D passes under
  // the UI mark them in the depth buffer first, so nothing is shaded where they go.
  uint32_t occluderFirstIndex = 0, occluderIndexCount = 0;

  void clear();
  // Appends triangles; joins the previous command when texture, clip and blending agree,
  // or an earlier one when nothing drawn since overlaps them. Triangles outside their
  // clip rectangle are left out. Triangles over a flat part of the picture join the
  // unsampled commands; opaque ones join the unblended commands.
  void Add(const UiVertex* verts, size_t vertCount, const uint32_t* idx, size_t idxCount,
           const std::shared_ptr<Texture>& texture, const Rect* clip = nullptr);
  void AddQuad(Rect r, Color c, const std::shared_ptr<Texture>& texture = nullptr,
               Rect uv = {0, 0, 1, 1}, const Rect* clip = nullptr);
  size_t triangleCount() const { return indices.size() / 3; }
  // The next triangles start a command of their own, so a split at this point holds.
  void breakJoin() { frozen_ = commands.size(); }
  // Once the frame's UI is complete: leaves out what opaque quads of later commands
  // hide, triangles wholly under one and the covered parts of single-colour flat quads
  // (a dimming layer behind a pop-up's panel). The pixels stay the same.
  void DropHidden();
  // Before DropHidden: where a single-colour flat see-through quad (a pop-up's dimming
  // layer) is drawn again later with the same box and nothing drawn between them there,
  // the later one takes the colour of both and the earlier one is left out. Pixels differ
  // from two blends by at most one colour step. So do such quads drawn soon after one
  // and wholly inside it (a card's drop shadow on a page's dimming): they take the colour
  // of both, and the one under them is left out there. Commands before `split` (drawn
  // before the 3D passes over the UI) never merge with those after it.
  void MergeStackedLayers(size_t split);

 private:
  size_t frozen_ = 0;  // commands before this one take no more triangles
  // Triangles of this Add bound for a command before the last.
  struct PendingTriangle {
    size_t command;
    uint32_t idx[3];
  };
  std::vector<PendingTriangle> pending_;
  std::vector<uint32_t> flatVertex_, flatColour_;
  // Flat quads of one Add partly or wholly under an opaque flat quad drawn after them
  // (a panel over its own drop shadow): only the rest of them is drawn.
  struct Hidden {
    size_t firstTriangle = 0;
    uint32_t colour = 0;
    Rect r;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Rect rest[4];
    int count = 0;
  };
  std::vector<Hidden> hidden_;

  void findHiddenFlatParts(const UiVertex* verts, size_t vertCount, const uint32_t* idx,
                           size_t idxCount, const UniformRegions& flat, bool repeat);

  void place(const uint32_t (&tri)[3], bool sampled, bool blended,
             const std::shared_ptr<Texture>& texture, const Rect* clip, const Rect& box);
  void flushPending();
};

struct DrawStats {
  int renderersConsidered = 0;
  int renderersVisible = 0;
  int batches = 0;
  int triangles = 0;
  int particles = 0;
  int uiTriangles = 0;
};

// Everything a frame draws, built by the Renderer each frame (also headless) and
// consumed by the display of the backend in use when a window exists.
struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<CameraPass> passes;
  std::vector<InstanceData> instances;
  std::vector<ParticleVertex> particleVertices;  // four per quad
  UiDrawList ui;
  // UI commands of the canvases (overlays of order 0 and below); the passes marked
  // overUi draw after them, the rest of the UI after those passes.
  size_t uiCommandsUnderPasses = 0;
  DrawStats stats;

  void clear();
};

}  // namespace engine
