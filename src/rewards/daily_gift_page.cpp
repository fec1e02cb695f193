/*
 * Offers the ad manager's daily bonus, plain or doubled by a rewarded video, and pays it once per
 * opening. Open resets the page, loads CoinsCount and restarts the gift clock; both claim paths
 * meet in claim, which pays and schedules the closing. opening_ numbers the openings, so a video's
 * answer can be matched to the one it was started from.
 */
#include "src/rewards/daily_gift_page.h"

#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/reward_grant.h"
#include "src/rewards/reward_math.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

using engine::Vector3;

void DailyGiftPage::Awake() {
  Instance = this;
  gameObject()->SetActive(false);
}

void DailyGiftPage::Open() {
  gameObject()->SetActive(true);
  if (CoinEffect) CoinEffect->SetActive(false);
  // A new opening: a close still pending from the last claim is not this one's.
  CancelInvoke(&DailyGiftPage::Close);
  claimed_ = false;
  ++opening_;
  PopUpMotion::SetInteractable(Claim, true);
  PopUpMotion::SetInteractable(ClaimDouble, true);
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::SlideFromLeft(PopUp, Vector3::zero());
  CoinsCount = AdManager::instance ? AdManager::instance->DailyBonus : 0;
  if (RewardValueTxt) RewardValueTxt->text = std::to_string(CoinsCount);
  if (BonusTxt) BonusTxt->text = RewardGrant::BonusLine();
  PopUpMotion::OfferAfter(ClaimDouble, 0.6f);
  PopUpMotion::OfferAfter(Claim, 0.8f);
  PopUpMotion::OfferAfter(CloseBtn, 2.5f);
  // The clock restarts at opening, not at claiming, so closing the page without a claim restarts
  // the wait as well.
  if (DateController::Instance) DateController::Instance->SetDailyGiftLastTime();
}

void DailyGiftPage::ClaimBtnClick() {
  if (claimed_) return;
  claim();
}

void DailyGiftPage::ClaimVideoBtnClick() {
  if (claimed_) return;
  engine::Ref<DailyGiftPage> self(this);
  int opening = opening_;
  RewardGrant::Video([self, opening](bool rewarded) {
    // A video that ends after the gift was taken, or after the page moved on to
    // another opening, pays nothing more.
    if (!self || self->opening_ != opening || self->claimed_) return;
    if (rewarded) {
      // Only the gift is doubled, because claim adds the bonus afterwards: a gift of 50 with a
      // bonus of 10 pays 110, against 60 for the plain claim.
      self->CoinsCount = RewardMath::Twice(self->CoinsCount);
      self->claim();
    } else {
      // A video that earns no reward still pays the plain gift, so the page closes either way.
      self->ClaimBtnClick();
    }
  });
}

void DailyGiftPage::claim() {
  claimed_ = true;
  PopUpMotion::SetInteractable(Claim, false);
  PopUpMotion::SetInteractable(ClaimDouble, false);
  if (CoinEffect) CoinEffect->SetActive(true);
  // The page stays up for 1.5 s with the coin effect on; Open cancels this timer if the page is
  // opened again sooner.
  Invoke(&DailyGiftPage::Close, 1.5f);
  int amount = RewardMath::Sum(
      CoinsCount, AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0);
  RewardGrant::Coins(amount);
  RewardGrant::Toast(amount);
}

void DailyGiftPage::Close() {
  CancelInvoke(&DailyGiftPage::Close);
  gameObject()->SetActive(false);
}

}  // namespace rr
