/*
 * Spins the object about z, with the direction's sign fixed in OnEnable; a direction changed while
 * enabled waits for the next enabling.
 */
#include "src/ui/button_effects/rotateobject.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace rr {

void Rotateobject::OnEnable() {
  directionmodifier = direction == Direction::clockwise ? 1 : -1;
}

void Rotateobject::Update() {
  float angle = speed * static_cast<float>(directionmodifier) * engine::Time::deltaTime;
  transform()->Rotate(engine::Vector3(0.0f, 0.0f, angle));
}

}  // namespace rr
