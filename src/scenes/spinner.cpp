#include "src/scenes/spinner.h"

#include <cstring>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace rr {

void Spinner::Update() {
  // The turn is only ever seen: with no frame drawn or built there is nothing to turn
  // until frames are seen again.
  if (!engine::Renderer::framesSeen()) {
    engine::Renderer::restUntilSeen(this);
    return;
  }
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
