/*
 * Shows the gift pop-up when the menu hook calls for it and turns a rewarded video into a random
 * amount for the coins-added pop-up. The configured amounts are looked up twice, on opening and
 * again when the video ends, and an empty list stops either step.
 */
#include "src/rewards/gift_box_pop_up.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/rewards/coins_added_pop_up.h"
#include "src/rewards/reward_grant.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

namespace {
// Points into the ad manager's own list, so use it at once and don't keep it across a video.
const std::vector<int>* amounts() {
  if (!AdManager::instance) return nullptr;
  const auto& list = AdManager::instance->M_Ad_Configs.GiftBoxCoinsList;
  return list.empty() ? nullptr : &list;
}
}  // namespace

void GiftBoxPopUp::Awake() {
  instance = this;
  MenuHooks::OpenGiftBox = [] {
    if (instance) instance->Open();
  };
  gameObject()->SetActive(false);
}

void GiftBoxPopUp::Open() {
  if (!amounts()) {
    engine::Log::Warning("gift box: the configuration lists no gift amounts; not opened");
    return;
  }
  gameObject()->SetActive(true);
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
  // Out of reach for the first 1.5 s: the offer comes first.
  PopUpMotion::OfferAfter(NoThanksBtn, 1.5f);
}

void GiftBoxPopUp::ContinueBtnClick() {
  engine::Ref<GiftBoxPopUp> self(this);
  RewardGrant::Video([self](bool rewarded) {
    // The answer comes later: a page closed or destroyed meanwhile gives no gift.
    if (!rewarded || !self || !self->gameObject()->activeSelf()) return;
    const std::vector<int>* list = amounts();
    if (!list) return;
    self->Close();
    // Relies on an exclusive upper bound: three amounts allow indexes 0 to 2.
    int pick = (*list)[engine::Random::Range(0, static_cast<int>(list->size()))];
    if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(pick, RewardDescType::Gift);
  });
}

void GiftBoxPopUp::NoThanksBtnClick() {
  Close();
}

void GiftBoxPopUp::Close() {
  gameObject()->SetActive(false);
}

}  // namespace rr
