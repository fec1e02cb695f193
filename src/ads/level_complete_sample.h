#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace rr {

// The sample level-complete pop-up: a reward that a video doubles, next, retry, home.
class LevelCompleteSample : public engine::Component {
 public:
  static inline engine::Ref<LevelCompleteSample> instance;
  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::Text> CoinsTxt;
  int LvlCompleteCoins = 500;
  engine::Ref<engine::GameObject> DoubleRewardBtn;
  int score = 0;

  void Awake() override;

  void Open();
  void WatchVideoDoubleReward();
  void NextBtnClick();
  void RetryBtnClick();
  void Close();

 private:
  void showReward();
};

}  // namespace rr
