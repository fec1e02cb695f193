/*
 * Shows and hides the notice's game object, notes whether the player closed it, and gives the
 * revive page its test for a pending or playing video.
 */
#include "src/ads/ad_break_pop_handler.h"

#include "engine/core/game_object.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"
#include "src/game/revive_page.h"

namespace rr {

void AdBreakPopHandler::Awake() {
  Instance = this;
  // The revive countdown holds while the player waits for a video or watches one.
  RevivePage::videoShowing = [] {
    AdBreakPopHandler* notice = Instance.get();
    AdController* ads = AdController::Instance.get();
    return (notice && notice->IsOpened) || (ads && ads->rewardedOnScreen());
  };
  Close();
}

void AdBreakPopHandler::OnDestroy() {
  // A notice that a later Awake has replaced leaves the newer hook in place.
  if (Instance.get() == this) RevivePage::videoShowing = nullptr;
}

void AdBreakPopHandler::Open() {
  AdLog::Write("ad break notice: open");
  IsOpened = true;
  // Each opening wants autoplay again, whatever the player did last time.
  closedByPlayer_ = false;
  gameObject()->SetActive(true);
}

void AdBreakPopHandler::Close() {
  AdLog::Write("ad break notice: close");
  IsOpened = false;
  gameObject()->SetActive(false);
}

void AdBreakPopHandler::CloseByPlayer() {
  closedByPlayer_ = true;
  Close();
}

}  // namespace rr
