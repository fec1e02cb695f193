#pragma once
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace rr {

// The attention pulse of an important button (Play): after a wait, an endless gentle
// punch of its scale.
class ButtonHighLightScript : public engine::Component {
 public:
  float changeAmount = 0.1f;
  float totalTime = 0.25f;
  float delayTime = 2.0f;

  void OnEnable() override;
  void OnDisable() override;

  bool pulsing() const { return pulsing_; }

 private:
  engine::Sequence pulse();
  engine::SequenceHandle wait_;
  bool pulsing_ = false;
};

}  // namespace rr
