#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace rr {

// The daily gift: a fixed bonus, taken plain or doubled by a rewarded video, once per
// opening. Hidden from its creation until opened.
class DailyGiftPage : public engine::Component {
 public:
  static inline engine::Ref<DailyGiftPage> Instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> ClaimDouble;
  engine::Ref<engine::GameObject> Claim;
  engine::Ref<engine::GameObject> CloseBtn;
  int CoinsCount = 0;
  engine::Ref<engine::Text> RewardValueTxt;
  engine::Ref<engine::Text> BonusTxt;  // the bonus every claim adds, when there is one
  engine::Ref<engine::GameObject> CoinEffect;

  void Awake() override;

  void Open();
  void ClaimBtnClick();
  void ClaimVideoBtnClick();
  void Close();

  // Taken in this opening: the claim buttons no longer answer.
  bool Claimed() const { return claimed_; }

 private:
  void claim();

  bool claimed_ = false;
  int opening_ = 0;
};

}  // namespace rr
