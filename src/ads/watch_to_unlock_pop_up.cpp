/*
 * Offers the first locked bike in exchange for a rewarded video. Open picks the bike, shows its
 * display object and delays the refusal button and its caption; the video's result comes back
 * through OnUnlockVideo, which stores the unlock, closes the pop-up and tells the garage.
 * SelectedUpgradeIndex links the two ends: Open sets it and the result uses it. Closing also
 * switches off the bike display and its camera, which are shared through the ad manager.
 */
#include "src/ads/watch_to_unlock_pop_up.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/game/sound_manager.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

using engine::GameObject;
using engine::Tween;

void WatchToUnlockPopUp::Awake() {
  instance = this;
  IsShowUnlockedPop = false;
  // The pop-up outlives scene loads; an offer belongs to the page it came with and does
  // not follow the player out of the garage into the menu, over another page.
  engine::Ref<WatchToUnlockPopUp> self = this;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded([self](const engine::SceneInfo&) {
    // Close runs only for an open pop-up, so a scene load does not switch off the shared camera
    // when no offer was showing.
    if (self && self->gameObject()->activeSelf()) self->Close();
  });
  gameObject()->SetActive(false);
}

void WatchToUnlockPopUp::OnDestroy() {
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  if (instance.get() == this) instance = nullptr;
}

int WatchToUnlockPopUp::GetLockedUpgradeIndex() const {
  // A missing string reads as the saved-state default; a bike without a display
  // object cannot be offered.
  std::string unlocked = MyGamePrefs::UnlockedBikesString();
  // Character i of the string belongs to AllUpgrades[i], and the loop stops at the shorter of the
  // two. With "1001" and all display objects present the result is 1; if object 1 is missing, it
  // is 2.
  for (size_t i = 0; i < unlocked.size() && i < AllUpgrades.size(); ++i)
    if (unlocked[i] == '0' && AllUpgrades[i]) return static_cast<int>(i);
  return -1;
}

bool WatchToUnlockPopUp::IsAllUpgradesUnLocked() const {
  return GetLockedUpgradeIndex() < 0;
}

void WatchToUnlockPopUp::Open() {
  AdLog::Write("watch to unlock: open");
  // The bike is looked up before anything is switched on, so with none left to offer the pop-up
  // normally stays hidden.
  int index = GetLockedUpgradeIndex();
  if (index < 0 && !IsShowUnlockedPop) return;
  gameObject()->SetActive(true);
  if (WatchTounlockPop) WatchTounlockPop->SetActive(false);
  if (CongratulationsPop) CongratulationsPop->SetActive(false);
  // All bikes are hidden first, so that one left from an earlier offer cannot stand beside the new
  // one.
  for (auto& bike : AllUpgrades)
    if (bike) bike->SetActive(false);
  if (WatchTounlockPop) WatchTounlockPop->SetActive(true);
  SelectedUpgradeIndex = index;
  if (SelectedUpgradeIndex < 0) return;
  ShowUpgrade();
  PopUpMotion::OfferAfter(NoThanksBtn, 0.5f);
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
  setCaptionAlpha(0.0f);
  // A fade still pending from an earlier Open is dropped, so the delay counts from this opening.
  CancelInvoke(&WatchToUnlockPopUp::FadeIn);
  Invoke(&WatchToUnlockPopUp::FadeIn, kCaptionFadeDelay);
}

void WatchToUnlockPopUp::ShowUpgrade() {
  AdLog::Write("watch to unlock: showing bike ", SelectedUpgradeIndex);
  if (AdManager::instance && AdManager::instance->Upgrades_N_Camera)
    AdManager::instance->Upgrades_N_Camera->SetActive(true);
  // The index is checked against the list and the object against null, because the list may have
  // gaps.
  if (SelectedUpgradeIndex >= 0 && static_cast<size_t>(SelectedUpgradeIndex) < AllUpgrades.size() &&
      AllUpgrades[SelectedUpgradeIndex])
    AllUpgrades[SelectedUpgradeIndex]->SetActive(true);
}

// The caption is the button's first child; without a button, a child or a Text on it, nothing
// happens.
void WatchToUnlockPopUp::setCaptionAlpha(float a) {
  if (!NoThanksBtn || NoThanksBtn->transform()->childCount() == 0) return;
  if (auto* caption =
          NoThanksBtn->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    caption->color.a = a;
}

void WatchToUnlockPopUp::FadeIn() {
  // The pop-up may have been hidden during the delay, and then no tween is started.
  if (!NoThanksBtn || !gameObject()->activeInHierarchy()) return;
  engine::Ref<WatchToUnlockPopUp> self(this);
  // The tween can outlast the component, so its update goes through a Ref that is tested on each
  // step.
  Tween::Value(NoThanksBtn, 0.0f, 1.0f, kCaptionFadeSeconds).setOnUpdate([self](float a) {
    if (self) self->setCaptionAlpha(a);
  });
}

void WatchToUnlockPopUp::Close() {
  // Cancelled before the object is hidden, so no caption fade is left over from a closed offer.
  CancelInvoke(&WatchToUnlockPopUp::FadeIn);
  if (AdManager::instance && AdManager::instance->Upgrades_N_Camera)
    AdManager::instance->Upgrades_N_Camera->SetActive(false);
  gameObject()->SetActive(false);
  for (auto& bike : AllUpgrades)
    if (bike) bike->SetActive(false);
}

void WatchToUnlockPopUp::WatchToUnlockBtnClick() {
  AdLog::Write("watch to unlock: video asked");
  if (!AdManager::instance) return;
  engine::Ref<WatchToUnlockPopUp> self(this);
  // The result may arrive after the pop-up is destroyed; it is then dropped and no bike is
  // unlocked.
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (self) self->OnUnlockVideo(rewarded);
  });
}

void WatchToUnlockPopUp::ContinueBtnClick() {
  Close();
}

void WatchToUnlockPopUp::OnBtnClick(const std::string& name) {
  if (SoundManager::_instance) SoundManager::_instance->PlayBtn_sound();
  if (name == "Btn_WatchToUnlock")
    WatchToUnlockBtnClick();
  else if (name == "Btn_NoThanks")
    ContinueBtnClick();
}

void WatchToUnlockPopUp::OnUnlockVideo(bool rewarded) {
  // Without a reward the offer stays as it was, so the player can try again or decline.
  if (!rewarded) return;
  // The stored string as it is now: a bike bought while the video played stays bought.
  MyGamePrefs::UnlockBike(SelectedUpgradeIndex);
  Close();
  IsShowUnlockedPop = false;
  // Called after the unlock is stored, so a garage that reads the saved state in this hook finds
  // the new bike.
  if (MenuHooks::BikeUnlocked) MenuHooks::BikeUnlocked();
  if (AdManager::instance) AdManager::instance->ShowToast("Congratulations! New Bike Unlocked.");
}

}  // namespace rr
