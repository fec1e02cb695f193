#pragma once
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/render/draw_list.h"

namespace engine {

class Light;
class MeshRenderer;

// Adds screen-space triangles (the UI) on top of the 3D passes each frame.
class OverlaySource {
 public:
  virtual ~OverlaySource() = default;
  virtual void BuildOverlay(UiDrawList& out, int screenWidth, int screenHeight) = 0;
};

// The drawing module: after LateUpdate it builds the frame's draw list from the
// enabled cameras, renderers, lights and particle systems (culled by frustum, far
// plane and fog end, batched by mesh and material), appends the overlays, and hands
// the list to the display (Window) when one is open. Headless the list is still
// built, so what would be drawn can be inspected and measured.
class Renderer : public EngineModule {
 public:
  static Renderer& instance();

  void BuildDrawList(DrawList& out);
  const DrawList& lastDrawList() const { return list_; }
  // Draws the last list again (a screenshot after the frame was presented).
  bool Redraw();

  // Overlays draw in increasing order; the frame-rate display always goes last.
  void AddOverlaySource(OverlaySource* source, int order = 0);
  void RemoveOverlaySource(OverlaySource* source);

  // Headless runs that never look at the list may switch building off.
  bool buildWhenHeadless = true;
  // Whether this frame's list is built (taken at the frame's start). Only the drawing
  // side of the engine asks, to skip work nothing but a drawn frame shows; what any
  // component or script can read never depends on it.
  static bool buildsFrames() { return buildsFrames_; }

  void OnFrameBegin() override;
  void OnRender() override;
  void OnSceneUnloading() override;
  void OnReset() override;

 private:
  struct Item {
    MeshRenderer* renderer;
    const Material* material;
    Matrix4x4 model;
    Vector3 center;
    float radius;
    float normalScale[3];
    int layer;
  };
  struct Visible {
    const Item* item;
    float distance;
  };
  void buildPass(const Camera& cam, const Light* sun, DrawList& out);
  void appendBatches(std::vector<Visible>& vis, bool transparent, std::vector<MeshBatch>& batches,
                     DrawList& out, std::vector<float>* nearest);
  void buildParticles(const Camera& cam, CameraPass& pass, DrawList& out);
  void buildFpsOverlay(DrawList& out);

  DrawList list_;
  std::vector<Item> items_;
  std::vector<Visible> opaque_, transparent_;
  struct Overlay {
    OverlaySource* source;
    int order;
  };
  std::vector<Overlay> overlays_;
  static inline bool buildsFrames_ = true;
};

}  // namespace engine
