/*
 * Turns button names into page changes, scene changes, ad calls and coin rewards. Pages switch
 * through UI_Handler, while coins go into CoinWallet; the counters hold only a text copy of the
 * total, so code that adds coins calls Update_CashText afterwards. The other managers are reached
 * through their instances and checked first, so a step whose manager is absent is skipped and the
 * rest still runs.
 */
#include "src/menus/menu_handler.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/game/sound_manager.h"
#include "src/game/sound_toggle.h"
#include "src/menus/coin_wallet.h"
#include "src/menus/level_selection_handler.h"
#include "src/menus/loading_manager.h"
#include "src/menus/ui_handler.h"
#include "src/services/firebase_controller.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

using engine::PlayerPrefs;

namespace {
void showPage(int id) {
  if (UI_Handler::_instance) UI_Handler::_instance->Enable_UIObj(id);
}
}  // namespace

void MenuHandler::Awake() {
  _instance = this;
}

void MenuHandler::Start() {
  Update_CashText();
  CheckSoundSprites();
  engine::AudioListener::volume = MyGamePrefs::SoundVolume();
  // Only one of the settings page's sound buttons shows at a time: the one for the
  // state the player is in.
  if (MyGamePrefs::_iSoundStatus == 1)
    SoundOff();
  else
    SoundOn();
  if (SoundManager::_instance && SoundManager::_instance->Menu_audioSource)
    SoundManager::_instance->Menu_audioSource->Play();
}

void MenuHandler::Update_CashText() {
  std::string total = std::to_string(CoinWallet::Total());
  // Empty slots in the list are passed over, so a scene may leave a counter unassigned.
  for (auto& t : Text_TotalCash)
    if (t) t->text = total;
}

void MenuHandler::CheckSoundSprites() {
  SoundToggle::Show(im_Sound, spr_SoundOn, spr_SoundOff);
}

void MenuHandler::SoundCheck() {
  SoundToggle::Toggle(im_Sound, spr_SoundOn, spr_SoundOff);
}

// SoundOff hands over the same two buttons in the opposite order; Start relies on this to match
// the buttons to the stored state.
void MenuHandler::SoundOn() {
  SoundToggle::Swap(Btn_SoundOn, Btn_SoundOff);
}

void MenuHandler::SoundOff() {
  SoundToggle::Swap(Btn_SoundOff, Btn_SoundOn);
}

// The name is matched exactly, and a name that fits no branch does nothing beyond the click sound,
// which plays before the comparison.
void MenuHandler::OnBtnClick(const std::string& _str) {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (_str == "Btn_Play") {
    showPage(MenuPages::kLevelSelection);
    if (LevelSelectionHandler::_instance) LevelSelectionHandler::_instance->Set_ScrollOnPosition();
    if (AdManager::instance) AdManager::instance->RunActions(Actiontype::Menu_Play, 1, 0);
  } else if (_str == "Btn_Home" || _str == "Btn_RateNo") {
    showPage(MenuPages::kMainMenu);
  } else if (_str == "Btn_Settings") {
    showPage(MenuPages::kSettings);
  } else if (_str == "Btn_Store") {
    showPage(MenuPages::kStore);
  } else if (_str == "Btn_FreeCash") {
    showPage(MenuPages::kFreeCoins);
  } else if (_str == "Btn_Rate") {
    showPage(MenuPages::kRate);
  } else if (_str == "Btn_RateYes") {
    showPage(MenuPages::kRateThanks);
  } else if (_str == "Btn_Collect") {
    collectWelcomeBonus();
  } else if (_str == "Btn_Upgrade") {
    // Leaves the menu scene altogether, unlike the branches that only switch pages.
    LoadingManager::LoadViaLoadingScene(SceneNames::kGarage);
  } else if (_str == "Btn_Policy") {
    if (AdManager::instance) AdManager::instance->PrivayPolicyClick();
  } else if (_str == "Btn_MG") {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
  } else if (_str == "WatchVideo") {
    watchVideo();
  }
}

void MenuHandler::collectWelcomeBonus() {
  // The page changes even when the bonus was paid earlier, so the button still closes its page on
  // a repeated tap.
  showPage(MenuPages::kMainMenu);
  // Added, not set: the welcome gift, or coins earned before the tap, stay the player's.
  // It pays once.
  if (PlayerPrefs::GetInt(MyGamePrefs::WelcomeBonus, 0) != 1) {
    // The flag is set before the coins are added, so a second tap finds it at 1 and pays nothing.
    // A player with 120 coins gets 620 on the first tap and keeps 620 on the next.
    PlayerPrefs::SetInt(MyGamePrefs::WelcomeBonus, 1);
    CoinWallet::Add(kWelcomeBonus);
  }
  Update_CashText();
}

void MenuHandler::watchVideo() {
  if (!AdManager::instance) return;
  // The callback may outlive this component, so it holds a Ref it can test instead of a bare this.
  engine::Ref<MenuHandler> self(this);
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (!rewarded) return;
    // The coins are the player's even when the menu has gone by the time the video ends.
    CoinWallet::Add(kVideoReward);
    if (self) {
      self->Update_CashText();
      // Looked up again because the manager present when the video began need not be there when it
      // ends.
      if (AdManager::instance)
        AdManager::instance->ShowToast(std::to_string(kVideoReward) + " coins added successfully");
    }
    // Stands outside the menu check, so a rewarded video is logged even when the menu has gone.
    if (FirebaseController::Instance)
      FirebaseController::Instance->LogFirebaseEvent("WatchVideo_Coins_Menu", "", "");
  });
}

}  // namespace rr
