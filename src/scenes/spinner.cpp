#include "src/scenes/spinner.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr {

void Spinner::Update() {
  transform()->Rotate(engine::Vector3(0, degreesPerSecond * engine::Time::deltaTime, 0),
                      engine::Space::World);
}

}  // namespace rr
