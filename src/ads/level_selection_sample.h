#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace rr {

// A sample page of the framework's check scenes: reports itself, pays sample coins.
class LevelSelectionSample : public engine::Component {
 public:
  static inline engine::Ref<LevelSelectionSample> instance;
  engine::Ref<engine::Text> CoinsTxt;

  void Awake() override;
  void Start() override;

  void LevelClick(int LvlIndex);
  void BackClick();
  void WatchVideo();
  void AddCoins(int value);
};

}  // namespace rr
