#include "src/scenes/spinner.h"

#include <cstring>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr {

void Spinner::Update() {
  engine::Transform* t = transform();
  engine::Transform* p = t->parent();
  engine::Quaternion parent = p ? p->rotation() : engine::Quaternion::Euler(0, 0, 0);
  float step = degreesPerSecond * engine::Time::deltaTime;
  if (std::memcmp(&step, &step_, sizeof step) != 0 ||
      std::memcmp(&parent, &parentRotation_, sizeof parent) != 0) {
    step_ = step;
    parentRotation_ = parent;
    // A turn about the world's axes, as Rotate makes, written in the parent's frame.
    localTurn_ =
        engine::Quaternion::Inverse(parent) * engine::Quaternion::Euler(0, step, 0) * parent;
  }
  t->setLocalRotation(localTurn_ * t->localRotation());
}

}  // namespace rr
