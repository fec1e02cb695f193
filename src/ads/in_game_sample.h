#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace rr {

// The sample ride: no riding, two buttons that end the level either way after a
// short wait.
class InGameSample : public engine::Component {
 public:
  static constexpr float kButtonsAfter = 3.0f;

  engine::Ref<engine::Text> LvlNo;
  // The level being played, shared by the sample pages for the run.
  static inline int CurrentLvl = 1;
  engine::Ref<engine::Button> LCBtn;
  engine::Ref<engine::Button> LFBtn;

  void Awake() override;
  void Start() override;

  void EnableBtns();
  void LCClick();
  void LFClick();
};

}  // namespace rr
