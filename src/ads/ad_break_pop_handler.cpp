#include "src/ads/ad_break_pop_handler.h"

#include "engine/core/game_object.h"
#include "src/ads/ad_log.h"

namespace rr {

void AdBreakPopHandler::Awake() {
  Instance = this;
  Close();
}

void AdBreakPopHandler::Open() {
  AdLog::Write("ad break notice: open");
  IsOpened = true;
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
