#include "app/step_driver.h"

#include "engine/core/world.h"

namespace rr {

StepDriver::StepDriver(std::function<void()> decide) : decide_(std::move(decide)) {
  // Registered after the physics world, so each decision sees the step just taken.
  engine::World::AddModule(this);
  decide_();
}

StepDriver::~StepDriver() {
  engine::World::RemoveModule(this);
}

void StepDriver::OnFixedStep(float /*dt*/) {
  decide_();
}

}  // namespace rr
