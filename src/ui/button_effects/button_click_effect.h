#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class Image;
}

namespace rr {

// The press feel of every button: a quick squeeze and an elastic bounce back.
class ButtonClickEffect : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::Image> _img;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // The press itself, for code that has no pointer event at hand.
  void Press();
};

}  // namespace rr
