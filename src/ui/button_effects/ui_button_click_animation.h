#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_event_data.h"

namespace rr {

// A quick sideways wobble of a button's x scale when it is pressed.
class UIButtonClickAnimation : public engine::Component, public engine::IPointerDownHandler {
 public:
  float mf_EffectVal = 0.0f;

  void OnPointerDown(engine::PointerEventData& e) override;
  // The press itself, for code that has no pointer event at hand.
  void OnPointerDown();
  void OnDisable() override;

 private:
  engine::TweenHandle shake_;
  engine::Vector3 restScale_;
};

}  // namespace rr
