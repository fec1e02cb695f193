#pragma once
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_overlay.h"

namespace engine {

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;  // of its canvas
  int depth = 0;         // draw position within the canvas
};

// Delivers pointer input to the UI. Whatever reads the mouse or touches (the input
// module, the app, a test, the autopilot) feeds it positions in screen pixels with
// the origin at the bottom-left corner.
//
// A press goes to the top-most raycast target under the pointer: an active, enabled
// graphic with raycastTarget set, inside every mask above it, not under a group that
// blocks no raycasts, and not zero-sized on screen (hidden, zero-scale pages take no
// hits). Later siblings draw over earlier ones; canvases of higher sortingOrder over
// lower.
class EventSystem {
 public:
  static void PointerDown(Vector2 screenPos, int pointerId = kMouseLeftPointer);
  static void PointerUp(Vector2 screenPos, int pointerId = kMouseLeftPointer);
  static void PointerMove(Vector2 screenPos, int pointerId = kMouseLeftPointer);
  // Press and release at one point.
  static void Click(Vector2 screenPos, int pointerId = kMouseLeftPointer);

  // Every raycast target under the point, top-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPos);
  // The last position seen for this pointer is over a raycast target.
  static bool IsPointerOverGameObject(int pointerId = kMouseLeftPointer);
  // The object a pointer is pressing, if any.
  static GameObject* pressedObject(int pointerId = kMouseLeftPointer);

  // Overlays see each pointer event first, the latest added first; one that takes it
  // keeps it from the UI (a press held on the UI is let go without a click).
  // Whether an overlay would take a pointer event at the point now.
  static bool OverlayCovers(Vector2 screenPos);
  static void AddOverlay(PointerOverlay* overlay);
  static void RemoveOverlay(PointerOverlay* overlay);

  // Lets go of every pointer without events; the world is being emptied.
  static void Reset();
};

}  // namespace engine
