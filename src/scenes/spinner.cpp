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
  // As Rotate about the world's axes does.
  engine::Transform* t = transform();
  t->setRotation(turn_ * t->rotation());
}

}  // namespace rr
