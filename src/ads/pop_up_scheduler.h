#pragma once
#include <vector>

#include "src/ads/placement_policy.h"

namespace rr {

// Opens the pop-ups the reports call for. The menu ad waits its turn among the pop-ups over
// the menu (MenuPopUpQueue) and opens once a run; the others open at once through the pages
// that install their hooks, or quietly not at all where a scene has none of them.
class PopUpScheduler {
 public:
  using PopUp = PlacementPolicy::PopUp;

  bool IsMenuAdShown = false;  // the menu ad has opened in this run

  void Open(PopUp popUp);
  void Open(const std::vector<PopUp>& popUps);
  // A delayed menu ad that has not come up yet stays away.
  void CancelPendingMenuAd();
  void ShowSocialBtns();
  void HideSocialBtns();

 private:
  void openMenuAd();
};

}  // namespace rr
