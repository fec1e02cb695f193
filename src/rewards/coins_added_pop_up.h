#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/shared/ad_enums.h"

namespace engine {
class Text;
}

namespace rr {

// Announces an amount and lets the player take it, or twice it for a rewarded video;
// every claim carries the ad manager's bonus on top, never doubled. One claim per
// opening.
class CoinsAddedPopUp : public engine::Component {
 public:
  static inline engine::Ref<CoinsAddedPopUp> instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> ClaimBtn;
  engine::Ref<engine::GameObject> Claim2XBtn;
  engine::Ref<engine::Text> Desc;
  engine::Ref<engine::Text> RewardDesc;
  engine::Ref<engine::Text> BonusTxt;  // the bonus every claim adds, when there is one
  int gotCoins = 0;

  void Awake() override;

  void Open(int Coins, RewardDescType rewardType);
  void Close();
  void ClaimBtnClick();
  void Claim2XBtnClick();

  bool Claimed() const { return claimed_; }
  // The thank-you line for a reward kind; nothing for kinds that keep the line as it is.
  static const char* ThankYouLine(RewardDescType rewardType);

 private:
  void claim(int amount);

  bool claimed_ = false;
  int opening_ = 0;
};

}  // namespace rr
