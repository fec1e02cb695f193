#pragma once
#include <functional>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"

namespace engine {

class CanvasGroup;
class Graphic;
class GameObject;

// Lays out every canvas and draws its graphics as the Renderer's overlay (also
// headless, where the list is just data). Layout and hit testing share one walk of
// the UI in draw order.
class UiSystem : public EngineModule, public OverlaySource {
 public:
  static UiSystem& instance();
  static void EnsureRegistered();

  // One graphic as it will be drawn.
  struct Visit {
    Graphic* graphic;
    const Matrix4x4* world;  // local units to screen pixels
    float alpha;             // product of the canvas groups above
    bool blocksRaycasts;
    bool clipped;
    Rect clip;  // screen pixels, when clipped
    int sortingOrder;
    int depth;  // draw position within its canvas
  };
  // Every active, enabled graphic of every enabled root canvas in draw order, after
  // bringing their layout up to date. Graphics with zero area on screen are skipped.
  static void ForEachGraphic(const std::function<void(const Visit&)>& fn);
  // Whether the graphic's rectangle (as drawn) covers the point.
  static bool Contains(const Visit& v, Vector2 screenPoint);
  // Interactable unless a canvas group above says otherwise.
  static bool GroupsAllowInteraction(const GameObject* obj);
  // The same in two halves, for a caller that keeps the groups while the hierarchy holds
  // (World::structureVersion): the groups that count on the way up, nearest first (each
  // object's first), and what they say now.
  static void CollectGroups(const GameObject* obj, std::vector<CanvasGroup*>& out);
  static bool GroupsAllow(const std::vector<CanvasGroup*>& groups);

  void BuildOverlay(UiDrawList& out, int screenWidth, int screenHeight) override;
  void OnReset() override;
};

}  // namespace engine
