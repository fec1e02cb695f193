/*
 * Carries out the pop-up part of a placement decision by sending each kind to the component or
 * hook that opens it. The menu ad alone goes through MenuPopUpQueue, so it can open later than the
 * call; the others are called straight away, in list order. A missing hook or instance makes the
 * call do nothing, though the log line is still written.
 */
#include "src/ads/pop_up_scheduler.h"

#include "src/ads/ad_log.h"
#include "src/ads/menu_hooks.h"
#include "src/ads/menu_pop_up_queue.h"
#include "src/ads/social_btns_controller.h"
#include "src/ads/watch_to_unlock_pop_up.h"

namespace rr {

void PopUpScheduler::Open(PopUp popUp) {
  switch (popUp) {
    case PopUp::MenuAd:
      openMenuAd();
      // Set once the ad is handed over, even if it still waits in the queue.
      IsMenuAdShown = true;
      return;
    case PopUp::WatchToUnlock:
      AdLog::Write("watch-to-unlock opens");
      if (WatchToUnlockPopUp::instance) WatchToUnlockPopUp::instance->Open();
      return;
    case PopUp::GiftBox:
      AdLog::Write("gift box opens");
      if (MenuHooks::OpenGiftBox) MenuHooks::OpenGiftBox();
      return;
    case PopUp::RatePage:
      AdLog::Write("rate page opens");
      if (MenuHooks::OpenRatePage) MenuHooks::OpenRatePage();
      return;
    case PopUp::SharePage:
      AdLog::Write("share page opens");
      if (MenuHooks::OpenSharePage) MenuHooks::OpenSharePage();
      return;
  }
}

void PopUpScheduler::Open(const std::vector<PopUp>& popUps) {
  for (PopUp p : popUps) Open(p);
}

void PopUpScheduler::CancelPendingMenuAd() {
  if (MenuHooks::CancelPendingMenuAd) MenuHooks::CancelPendingMenuAd();
}

// With a queue, MenuAdDue is the on-screen test: later pop-ups wait as long as it returns true.
// Without a queue the ad opens directly.
void PopUpScheduler::openMenuAd() {
  AdLog::Write("menu ad opens");
  auto open = [] {
    if (MenuHooks::OpenMenuAd) MenuHooks::OpenMenuAd();
  };
  // First among the pop-ups over the menu, after a welcome gift still on screen.
  if (MenuPopUpQueue* queue = MenuPopUpQueue::instance.get())
    queue->Add(MenuPopUpQueue::Kind::MenuAd, open,
               [] { return MenuHooks::MenuAdDue && MenuHooks::MenuAdDue(); });
  else
    open();
}

void PopUpScheduler::ShowSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}

void PopUpScheduler::HideSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

}  // namespace rr
