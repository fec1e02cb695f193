#pragma once

namespace rr {

// The one banner: shown while the page last reported wants it and nothing suppresses it
// (the launch until the menu is up, the menu ad while it is open), requested when it is
// wanted and not there yet, hidden otherwise. The adapter keeps the same view once loaded.
class BannerController {
 public:
  bool IsShowBannerAd = false;       // the page last reported wants a banner
  bool IsForceHideBannerAd = false;  // no banner, whatever the page wants

  // Shows, requests or hides it as the page and the suppression say.
  void Check();
  void Request();
  void Hide();
};

}  // namespace rr
