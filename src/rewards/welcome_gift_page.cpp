#include "src/rewards/welcome_gift_page.h"

#include "engine/prefs/player_prefs.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/reward_grant.h"
#include "src/rewards/reward_offers.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

void WelcomeGiftPage::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void WelcomeGiftPage::Open() {
  gameObject()->SetActive(true);
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
}

void WelcomeGiftPage::claimBtnClick() {
  // The button stays off once used: a second tap pays nothing.
  if (!PopUpMotion::Interactable(ClaimBtn)) return;
  {
    // The coins and the mark that they were paid, together or not at all.
    engine::PlayerPrefs::Batch batch;
    RewardGrant::Coins(AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0,
                       RewardDescType::WelcomeGift, RewardType::WelcomeGift);
    RewardOffers::WelcomeGiftClaimed();
  }
  PopUpMotion::SetInteractable(ClaimBtn, false);
  Close();
}

void WelcomeGiftPage::Close() {
  gameObject()->SetActive(false);
  // Opens the menu unless it is already there.
  if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

}  // namespace rr
