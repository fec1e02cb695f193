/*
 * Offers an amount of coins and pays it once per opening, plain or doubled after a rewarded video.
 * Open stores the amount, clears claimed_ and raises opening_; both buttons end in claim, which
 * sets the flag, pays and shows the toast. The video answers later through a callback, so that
 * callback checks both fields before it pays.
 */
#include "src/rewards/coins_added_pop_up.h"

#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/rewards/reward_grant.h"
#include "src/rewards/reward_math.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

namespace {
int bonus() {
  return AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0;
}
}  // namespace

void CoinsAddedPopUp::Awake() {
  instance = this;
  MenuHooks::OpenCoinsAdded = [](int coins, RewardDescType why) {
    if (instance) instance->Open(coins, why);
  };
  gameObject()->SetActive(false);
}

const char* CoinsAddedPopUp::ThankYouLine(RewardDescType rewardType) {
  switch (rewardType) {
    // WelcomeGift is the kind that reaches the null return below, and Open then leaves Desc
    // untouched.
    case RewardDescType::WatchVideo:
      return "Thank you for Watching!";
    case RewardDescType::Sharing:
      return "Thank you for Sharing!";
    case RewardDescType::Rating:
      return "Thank you for Rating!";
    case RewardDescType::Notification:
    case RewardDescType::Other:
      return "";
    case RewardDescType::Gift:
      return "Claim your gift.";
    case RewardDescType::WelcomeGift:
      break;
  }
  return nullptr;
}

void CoinsAddedPopUp::Open(int Coins, RewardDescType rewardType) {
  gotCoins = Coins;
  gameObject()->SetActive(true);
  // A doubled claim closes the page half a second later; if it is opened again within that time,
  // the old timer would shut the new opening.
  CancelInvoke(&CoinsAddedPopUp::Close);
  claimed_ = false;
  ++opening_;
  PopUpMotion::SetInteractable(ClaimBtn, true);
  PopUpMotion::SetInteractable(Claim2XBtn, true);
  if (const char* line = ThankYouLine(rewardType); line && Desc) Desc->text = line;
  if (RewardDesc) RewardDesc->text = std::to_string(Coins);
  if (BonusTxt) BonusTxt->text = RewardGrant::BonusLine();
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::DropIn(PopUp, {0, -20, 0});
  PopUpMotion::OfferAfter(Claim2XBtn, 0.4f);
  // The plain claim comes 2.1 s after the doubled one.
  PopUpMotion::OfferAfter(ClaimBtn, 2.5f);
}

void CoinsAddedPopUp::ClaimBtnClick() {
  if (claimed_) return;
  // With 100 coins and a bonus of 20 this pays 120, and the doubled claim pays 220.
  claim(RewardMath::Sum(bonus(), gotCoins));
  Close();
}

void CoinsAddedPopUp::Claim2XBtnClick() {
  if (claimed_) return;
  engine::Ref<CoinsAddedPopUp> self(this);
  int opening = opening_;
  RewardGrant::Video([self, opening](bool rewarded) {
    // An unrewarded video changes nothing, so the player can still take the plain claim or try
    // again.
    if (!rewarded || !self || self->opening_ != opening || self->claimed_) return;
    // Doubled in 64 bits, because an amount above 1073741823 would overflow an int before Sum sees
    // it.
    self->claim(RewardMath::Sum(bonus(), int64_t{2} * self->gotCoins));
    self->Invoke(&CoinsAddedPopUp::Close, 0.5f);
  });
}

void CoinsAddedPopUp::claim(int amount) {
  // Set before paying, so a second press or a late video answer finds the claim already taken.
  claimed_ = true;
  PopUpMotion::SetInteractable(ClaimBtn, false);
  PopUpMotion::SetInteractable(Claim2XBtn, false);
  RewardGrant::Coins(amount);
  RewardGrant::Toast(amount);
}

void CoinsAddedPopUp::Close() {
  CancelInvoke(&CoinsAddedPopUp::Close);
  gameObject()->SetActive(false);
}

}  // namespace rr
