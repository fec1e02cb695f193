#include "src/rewards/share_page.h"

#include "engine/prefs/player_prefs.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

void SharePage::Awake() {
  instance = this;
  MenuHooks::OpenSharePage = [] {
    if (instance) instance->Open();
  };
  gameObject()->SetActive(false);
}

void SharePage::Open() {
  gameObject()->SetActive(true);
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
  // Out of reach for the first 2.5 s: the offer comes first.
  PopUpMotion::OfferAfter(CloseBtn, 2.5f);
}

void SharePage::ShareClick() {
  // Counted as shared whether or not the player goes through with the sheet.
  engine::PlayerPrefs::SetString(kSharedKey, "true");
  if (AdManager::instance) AdManager::instance->FacebookShare(0);
  Close();
}

void SharePage::Close() {
  gameObject()->SetActive(false);
}

}  // namespace rr
