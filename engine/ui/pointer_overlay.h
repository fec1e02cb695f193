#pragma once
#include "engine/math/vector2.h"

namespace engine {

enum class OverlayPointer { Down, Up, Move };

// Something drawn above every canvas (a full-screen advert, a banner strip) that sees
// the pointer before the UI does. Registered with EventSystem::AddOverlay.
class PointerOverlay {
 public:
  virtual ~PointerOverlay() = default;
  // True when the overlay covers the point: the UI below then gets nothing of it.
  virtual bool OnOverlayPointer(OverlayPointer phase, Vector2 screenPos, int pointerId) = 0;
  // Whether a pointer event at the point would be taken now, without acting on it.
  virtual bool Covers(Vector2 screenPos) const = 0;
};

}  // namespace engine
