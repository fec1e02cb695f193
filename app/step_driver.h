#pragma once
#include <functional>

#include "engine/core/engine_module.h"

namespace rr {

// Calls `decide` once when made and then after every physics step for as long as it
// lives: whoever rides through it sets the input once for each step the bike reads it,
// however many frames fall between two steps.
class StepDriver : public engine::EngineModule {
 public:
  explicit StepDriver(std::function<void()> decide);
  ~StepDriver() override;
  StepDriver(const StepDriver&) = delete;
  StepDriver& operator=(const StepDriver&) = delete;

  void OnFixedStep(float dt) override;

 private:
  std::function<void()> decide_;
};

}  // namespace rr
