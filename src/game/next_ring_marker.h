#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

// Keeps the ring due next findable: a marker on the edge of the view with the ring's
// distance while the ring is off screen (behind the camera or outside the view) or hidden
// behind the level, and the distance over the bike's arrow. Both sit on the HUD's play
// area, anchored at its lower-left corner; they are placed after the camera has moved.
class NextRingMarker : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> mg_EdgeMarker;
  // Turned about the marker's centre so its point faces the ring.
  engine::Ref<engine::RectTransform> mt_EdgePointer;
  engine::Ref<engine::Text> Text_EdgeDistance;
  engine::Ref<engine::RectTransform> mg_ArrowLabel;
  engine::Ref<engine::Text> Text_ArrowDistance;
  // The band the edge marker keeps to, in canvas units from the canvas's edges: below the
  // HUD's top panels, above the pedals and gauges.
  float topClear = 236.0f, bottomClear = 300.0f, sideClear = 96.0f;

  void LateUpdate() override;

  // What the last frame found: the ring's distance from the bike in metres, whether it
  // was off screen or hidden, and which way the edge marker points (screen units, y up).
  float ringDistance() const { return distance_; }
  bool ringOffScreen() const { return offScreen_; }
  bool ringHidden() const { return hidden_; }
  engine::Vector2 pointing() const { return pointing_; }

 private:
  void hide();

  float distance_ = 0.0f;
  bool offScreen_ = false, hidden_ = false;
  engine::Vector2 pointing_;
  engine::Vector2 labelAt_{-1e6f, -1e6f};
  // The ring whose line of sight was last looked along.
  engine::Vector3 sightOf_;
  int shownMetres_ = -1;
};

}  // namespace rr
