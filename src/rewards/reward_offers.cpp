#include "src/rewards/reward_offers.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "src/ads/menu_pop_up_queue.h"
#include "src/menus/ui_handler.h"
#include "src/rewards/daily_gift_page.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/offline_earnings_page.h"
#include "src/rewards/welcome_gift_page.h"

namespace rr {

namespace {

using Kind = MenuPopUpQueue::Kind;

double hoursAway() {
  using Hours = std::chrono::duration<double, std::ratio<3600>>;
  return DateController::Instance
             ? Hours(DateController::Instance->GetTimeSpanDifference_OfflineEarnings()).count()
             : 0.0;
}

// Through the queue when there is one: one pop-up on screen at a time.
void offer(Kind kind, MenuPopUpQueue::Opener open, engine::GameObject* page) {
  engine::Ref<engine::GameObject> shown = page;
  if (MenuPopUpQueue* queue = MenuPopUpQueue::instance.get())
    queue->Add(kind, std::move(open), [shown] { return shown && shown->activeSelf(); });
  else
    open();
}

}  // namespace

void RewardOffers::Awake() {
  instance = this;
  // Before anything of this launch is stored: the launch count and the reward clock's
  // moments come later. A store from before the mark that holds either has been played.
  using engine::PlayerPrefs;
  if (PlayerPrefs::HasKey(kFirstLaunchKey)) {
    // A game closed on the gift still owes it.
    firstLaunch_ = PlayerPrefs::GetInt(kFirstLaunchKey, 1) == kWelcomeGiftOwed;
    return;
  }
  firstLaunch_ =
      !PlayerPrefs::HasKey(DateController::kOfflineKey) && !PlayerPrefs::HasKey("SessionCount");
  PlayerPrefs::SetInt(kFirstLaunchKey, firstLaunch_ ? kWelcomeGiftOwed : 1);
}

void RewardOffers::WelcomeGiftClaimed() {
  engine::PlayerPrefs::SetInt(kFirstLaunchKey, 1);
}

void RewardOffers::Update() {
  if (!welcomeChecked_) {
    welcomeChecked_ = true;
    if (firstLaunch_ && WelcomeGiftPage::instance)
      offer(
          Kind::WelcomeGift,
          [] {
            if (WelcomeGiftPage::instance) WelcomeGiftPage::instance->Open();
          },
          WelcomeGiftPage::instance->gameObject());
  }

  UI_Handler* ui = UI_Handler::_instance.get();
  if (ui != visit_.get()) {
    // A new menu scene: a new visit.
    visit_ = ui;
    offer_ = Offer::Pending;
    shownFor_ = 0.0f;
  }
  if (ui && offer_ == Offer::Pending) {
    if (!MenuPopUpQueue::MainMenuShowing()) {
      shownFor_ = 0.0f;
    } else {
      shownFor_ += engine::Time::unscaledDeltaTime;
      if (shownFor_ >= menuDelay) decide();
    }
  }
}

void RewardOffers::decide() {
  offer_ = Offer::None;
  MenuPopUpQueue* queue = MenuPopUpQueue::instance.get();
  if ((WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject()->activeSelf()) ||
      (queue && queue->Waiting(Kind::WelcomeGift))) {
    offer_ = Offer::WelcomeGiftShowing;
  } else if (DateController::Instance) {
    if (hoursAway() >= 1.0 && OfflineEarningsPage::Instance) {
      offer_ = Offer::OfflineEarnings;
      // The hours as they stand when the page opens, behind a menu ad perhaps.
      offer(
          Kind::RewardPage,
          [] {
            if (OfflineEarningsPage::Instance) OfflineEarningsPage::Instance->Open(hoursAway());
          },
          OfflineEarningsPage::Instance->gameObject());
    } else if (DailyGiftPage::Instance &&
               DateController::Instance->GetTimeSpanDifference_DailyGift() >=
                   std::chrono::hours(24)) {
      offer_ = Offer::DailyGift;
      offer(
          Kind::RewardPage,
          [] {
            if (DailyGiftPage::Instance) DailyGiftPage::Instance->Open();
          },
          DailyGiftPage::Instance->gameObject());
    }
  }
  engine::Log::Debug("reward offer on this menu visit: ", static_cast<int>(offer_));
}

}  // namespace rr
