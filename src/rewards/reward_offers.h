#pragma once
#include "engine/core/component.h"

namespace rr {

class UI_Handler;

// When the reward pages are offered. The welcome gift on the game's first launch,
// while the first scene shows; on the main menu at most one page per visit of the menu
// scene: offline earnings once a whole hour has passed since their moment, otherwise the
// daily gift once its moment is a day old. They open through the queue of pop-ups over
// the menu, so a visit that brings the menu ad has its reward page after the ad.
// Lives on the framework's object, which survives scene loads.
class RewardOffers : public engine::Component {
 public:
  enum class Offer { Pending, None, WelcomeGiftShowing, OfflineEarnings, DailyGift };

  static inline engine::Ref<RewardOffers> instance;

  // 1 once the game has been launched and its welcome gift claimed; 0 while the gift is
  // owed (the first launch closed before the claim). Only the first launch writes it, the
  // claim sets it to 1 and nothing removes it, so the welcome gift cannot come again
  // whatever else is cleared.
  static constexpr const char* kFirstLaunchKey = "FirstLaunchDone";
  static constexpr int kWelcomeGiftOwed = 0;

  // Stored with the gift's coins: later launches offer it no more.
  static void WelcomeGiftClaimed();

  // Seconds the main menu page shows before a page is offered: its own entrance first.
  float menuDelay = 1.0f;

  void Awake() override;
  void Update() override;

  // What this menu visit was offered (Pending until it is decided).
  Offer visitOffer() const { return offer_; }

 private:
  void decide();

  bool firstLaunch_ = false;
  bool welcomeChecked_ = false;
  engine::Ref<UI_Handler> visit_;
  Offer offer_ = Offer::Pending;
  float shownFor_ = 0.0f;
};

}  // namespace rr
