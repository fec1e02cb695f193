/*
 * Decides which reward page to open, polling once per frame. Update notices a new menu scene by
 * its UI_Handler, resets the visit's state and times how long the main page has been showing. Once
 * that reaches menuDelay, decide() runs once and its choice stands until the handler changes.
 */
#include "src/rewards/reward_offers.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "src/ads/ad_manager.h"
#include "src/menus/ui_handler.h"
#include "src/rewards/daily_gift_page.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/offline_earnings_page.h"
#include "src/rewards/welcome_gift_page.h"

namespace rr {

namespace {
constexpr int kMainMenuPage = 1;

bool menuAdShown() {
  return AdManager::instance && AdManager::instance->IsMenuAdShown;
}

// Active alone is not enough: a page scaled to nothing on x counts as not showing. A list too
// short to hold the page, or an empty slot, also gives false.
bool mainMenuShowing(const UI_Handler* ui) {
  if (static_cast<size_t>(kMainMenuPage) >= ui->mg_UIObjs.size()) return false;
  const auto& page = ui->mg_UIObjs[kMainMenuPage];
  return page && page->activeInHierarchy() && page->transform()->localScale().x > 0.0f;
}
}  // namespace

void RewardOffers::Awake() {
  instance = this;
}

void RewardOffers::Update() {
  if (!welcomeChecked_) {
    // The clock's start has run by the first frame: it knows a first launch.
    welcomeChecked_ = true;
    if (DateController::Instance && DateController::Instance->FirstStart() &&
        WelcomeGiftPage::instance)
      WelcomeGiftPage::instance->Open();
  }

  UI_Handler* ui = UI_Handler::_instance.get();
  if (ui != visit_.get()) {
    // A new menu scene: a new visit. The menu ad counts for it only when it came with
    // it, not when an earlier visit already had it.
    visit_ = ui;
    offer_ = Offer::Pending;
    shownFor_ = 0.0f;
    // menuAdLastFrame_ still holds the previous frame's value here because it is refreshed only at
    // the end of Update. Reading the flag afresh would count an ad that came with this scene as an
    // old one.
    menuAdBefore_ = menuAdLastFrame_;
  }
  if (ui && offer_ == Offer::Pending) {
    if (!mainMenuShowing(ui)) {
      // The wait must be unbroken: 0.6 s of showing, then a hidden frame, means a full menuDelay
      // again.
      shownFor_ = 0.0f;
    } else {
      shownFor_ += engine::Time::unscaledDeltaTime;
      if (shownFor_ >= menuDelay) decide();
    }
  }
  menuAdLastFrame_ = menuAdShown();
}

void RewardOffers::decide() {
  // Leaving Pending first is what stops Update from deciding again, even when no branch below
  // applies.
  offer_ = Offer::None;
  if (WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject()->activeSelf()) {
    offer_ = Offer::WelcomeGiftShowing;
  } else if (menuAdShown() && !menuAdBefore_) {
    offer_ = Offer::MenuAd;
  } else if (DateController::Instance) {
    using Hours = std::chrono::duration<double, std::ratio<3600>>;
    double away = Hours(DateController::Instance->GetTimeSpanDifference_OfflineEarnings()).count();
    // 1.5 hours away opens the earnings page, while 0.9 falls through to the daily gift check.
    if (away >= 1.0 && OfflineEarningsPage::Instance) {
      offer_ = Offer::OfflineEarnings;
      OfflineEarningsPage::Instance->Open(away);
    } else if (DailyGiftPage::Instance &&
               DateController::Instance->GetTimeSpanDifference_DailyGift() >=
                   std::chrono::hours(24)) {
      offer_ = Offer::DailyGift;
      DailyGiftPage::Instance->Open();
    }
  }
  engine::Log::Debug("reward offer on this menu visit: ", static_cast<int>(offer_));
}

}  // namespace rr
