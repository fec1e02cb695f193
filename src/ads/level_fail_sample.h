#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace rr {

// The sample level-fail pop-up: retry or home.
class LevelFailSample : public engine::Component {
 public:
  static inline engine::Ref<LevelFailSample> instance;
  engine::Ref<engine::GameObject> PopUp;

  void Awake() override;

  void Open();
  void RetryBtnClick();
  void Close();
};

}  // namespace rr
