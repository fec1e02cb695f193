#include "src/scenes/spinner.h"

#include <cstring>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr {

void Spinner::Update() {
  float step = degreesPerSecond * engine::Time::deltaTime;
  if (std::memcmp(&step, &step_, sizeof step) != 0) {
    step_ = step;
    turn_ = engine::Quaternion::Euler(0, step, 0);
  }
  // As Rotate about the world's axes does. The world rotation is the parent's times the
  // local one, the product rotation() makes, without its world position and scale.
  engine::Transform* t = transform();
  engine::Transform* p = t->parent();
  engine::Quaternion world = p ? p->rotation() * t->localRotation() : t->localRotation();
  t->setRotation(turn_ * world);
}

}  // namespace rr
