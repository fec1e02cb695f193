/*
 * Works out the offline earnings on opening and pays them at most once per opening. Both buttons
 * end in claim(), which latches claimed_, pays, and leaves the page up for 1.5 s so the coin
 * effect can play. A video answers later, so its callback carries the opening number it was asked
 * under and is dropped when that has changed.
 */
#include "src/rewards/offline_earnings_page.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/reward_grant.h"
#include "src/rewards/reward_math.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

using engine::Vector3;

void OfflineEarningsPage::Awake() {
  Instance = this;
  gameObject()->SetActive(false);
}

void OfflineEarningsPage::Open(double Hours) {
  engine::Log::Debug("offline earnings: ", Hours, " h away");
  gameObject()->SetActive(true);
  if (CoinsBlastEffect) CoinsBlastEffect->SetActive(false);
  // A new opening: a close still pending from the last claim is not this one's.
  CancelInvoke(&OfflineEarningsPage::Close);
  claimed_ = false;
  ++opening_;
  PopUpMotion::SetInteractable(Claim, true);
  PopUpMotion::SetInteractable(ClaimDouble, true);
  int rate = AdManager::instance ? AdManager::instance->OfflineBonus_Hour : 0;
  // At 100 coins an hour, 2.9 h gives 200 and 7.5 h gives the five-hour cap of 500.
  offlineEarningcount = RewardMath::OfflineEarnings(rate, Hours);
  if (CoinsTxt) CoinsTxt->text = std::to_string(offlineEarningcount);
  if (BonusTxt) BonusTxt->text = RewardGrant::BonusLine();
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::SlideFromLeft(PopUp, Vector3::zero());
  PopUpMotion::OfferAfter(ClaimDouble, 0.4f);
  PopUpMotion::OfferAfter(Claim, 0.6f);
  // Set on opening, not on claiming: hours offered once are not offered again if the page closes
  // unclaimed.
  if (DateController::Instance) DateController::Instance->SetOfflineEarningLastTime();
}

void OfflineEarningsPage::ClaimBtnClick() {
  if (claimed_) return;
  claim();
}

void OfflineEarningsPage::Claim_DoubleClick() {
  if (claimed_) return;
  engine::Ref<OfflineEarningsPage> self(this);
  int opening = opening_;
  RewardGrant::Video([self, opening](bool rewarded) {
    if (!self || self->opening_ != opening || self->claimed_) return;
    if (rewarded) {
      // Doubles the offer but not the bonus claim() adds: 500 with a bonus of 100 pays 1100.
      self->offlineEarningcount = RewardMath::Twice(self->offlineEarningcount);
      self->claim();
    } else {
      // A video without its reward still pays the plain amount.
      self->ClaimBtnClick();
    }
  });
}

void OfflineEarningsPage::claim() {
  claimed_ = true;
  PopUpMotion::SetInteractable(Claim, false);
  PopUpMotion::SetInteractable(ClaimDouble, false);
  if (CoinsBlastEffect) CoinsBlastEffect->SetActive(true);
  Invoke(&OfflineEarningsPage::Close, 1.5f);
  int amount =
      RewardMath::Sum(AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0,
                      offlineEarningcount);
  RewardGrant::Coins(amount);
  RewardGrant::Toast(amount);
}

void OfflineEarningsPage::Close() {
  CancelInvoke(&OfflineEarningsPage::Close);
  gameObject()->SetActive(false);
}

}  // namespace rr
