/*
 * Drives the garage screen around _iBikeIndex, the bike on show. A step moves the index,
 * Check_SelectedBike swaps the model at once, and Set_Details fills in name, bars and buttons 0.2
 * s later. Coins live in CoinWallet and ownership in MyGamePrefs; both are read afresh at each
 * refresh, and Set_Details and Update_CashText end in showShortfall so the price hints follow
 * either change. Button names and the Back key meet in OnBtnClick.
 */
#include "src/menus/upgrade_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/game/sound_manager.h"
#include "src/menus/coin_wallet.h"
#include "src/menus/loading_manager.h"
#include "src/services/firebase_controller.h"
#include "src/services/native_share_handler.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/page_anim_handler.h"

namespace rr {

using engine::Log;
using engine::PlayerPrefs;
using engine::Vector3;

// The lists are filled separately and may differ in length, so an index past the end yields the
// fallback: with three prices, entry(mi_BikeCost, 3, 0) is 0.
template <class T>
T UpgradeManager::entry(const std::vector<T>& list, int i, T fallback) {
  return (i >= 0 && static_cast<size_t>(i) < list.size()) ? list[i] : fallback;
}

void UpgradeManager::Awake() {
  _instance = this;
  MenuHooks::BikeUnlocked = [] {
    if (_instance) _instance->Set_Details();
  };
  // Defaults are written only while the key is absent, so bought bikes and the last choice survive
  // later visits. Start reads both.
  if (!PlayerPrefs::HasKey(MyGamePrefs::UnlockedBikes))
    PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, MyGamePrefs::kDefaultUnlockedBikes);
  if (!PlayerPrefs::HasKey(MyGamePrefs::Selected_Bike))
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 0);
}

// The shortest list decides, so a bike lacking a price, name or bar is left out: ten models with
// eight prices give eight bikes.
int UpgradeManager::bikeCount() const {
  size_t n = std::min({mg_Bikes.size(), mi_BikeCost.size(), ms_BikeNames.size(), mf_Speedval.size(),
                       mf_Brakingval.size(), mf_Handlingval.size(),
                       static_cast<size_t>(MyGamePrefs::kBikeCount)});
  return static_cast<int>(n);
}

void UpgradeManager::Start() {
  if (SoundManager::_instance) SoundManager::_instance->PlayMenu_sound();
  if (bikeCount() != static_cast<int>(mg_Bikes.size()))
    Log::Error("Garage: ", mg_Bikes.size(), " bike models but prices for ", mi_BikeCost.size(),
               ", names for ", ms_BikeNames.size(), ", bars for ", mf_Speedval.size(), "/",
               mf_Brakingval.size(), "/", mf_Handlingval.size(), "; showing the first ",
               bikeCount());
  _iBikeIndex = MyGamePrefs::SelectedBike();
  // A saved choice can lie past the end when fewer bikes are set up than before.
  if (_iBikeIndex >= bikeCount()) _iBikeIndex = 0;
  callPage(mg_Upgrade, true);
  Update_CashText();
  Check_SelectedBike(_iBikeIndex);
  if (AdManager::instance) AdManager::instance->RunActions(PageType::Upgrade, 1, 0);
}

void UpgradeManager::callPage(engine::GameObject* page, bool in) {
  if (!page) return;
  if (auto* anim = page->GetComponent<PageAnimHandler>()) {
    if (in)
      anim->Call_TweenIn();
    else
      anim->Call_TweenOut();
  }
}

// _iBikeIndex must already hold ID: the arrows here and the delayed Set_Details read the index,
// while ID picks the model.
void UpgradeManager::Check_SelectedBike(int ID) {
  callPage(mg_Upgrade, false);
  int count = bikeCount();
  if (mg_BtnNext) mg_BtnNext->SetActive(_iBikeIndex < count - 1);
  if (mg_BtnPrev) mg_BtnPrev->SetActive(_iBikeIndex > 0);
  for (auto& bike : mg_Bikes)
    if (bike) bike->SetActive(false);
  if (ID >= 0 && ID < count && mg_Bikes[ID]) {
    engine::GameObject* model = mg_Bikes[ID];
    model->SetActive(true);
    model->transform()->setLocalScale(Vector3::zero());
    // The 0.1 s delay and the 0.1 s growth end together with the 0.2 s wait below, so the details
    // arrive when the model is full size.
    engine::Tween::Scale(model, Vector3(kModelScale, kModelScale, kModelScale), 0.1f)
        .setDelay(0.1f)
        .setEase(engine::Ease::Linear);
  }
  Invoke(&UpgradeManager::Set_Details, 0.2f);
}

// Reads the index when it runs, not when it was scheduled, so after quick steps the details match
// the latest bike. Check_Purchase and the BikeUnlocked hook also call it directly.
void UpgradeManager::Set_Details() {
  int i = _iBikeIndex;
  if (!MyGamePrefs::IsBikeUnlocked(i)) {
    if (Text_BikeCost) Text_BikeCost->text = std::to_string(entry(mi_BikeCost, i, 0));
    if (mg_BtnBuy) mg_BtnBuy->SetActive(true);
    if (mg_BtnPlay) mg_BtnPlay->SetActive(false);
  } else {
    if (mg_BtnPlay) mg_BtnPlay->SetActive(true);
    if (mg_BtnBuy) mg_BtnBuy->SetActive(false);
  }
  // The share button only where there is something to share with.
  if (mg_BtnFB) mg_BtnFB->SetActive(static_cast<bool>(NativeShareHandler::Instance));
  // A step through the bikes made just before opening the store must not pull the
  // garage page back over it.
  if (!storeOpen_) callPage(mg_Upgrade, true);
  if (Text_BikeName) Text_BikeName->text = entry(ms_BikeNames, i, std::string());
  if (im_SpeedBar) im_SpeedBar->fillAmount = entry(mf_Speedval, i, 0.0f);
  if (im_BrakingBar) im_BrakingBar->fillAmount = entry(mf_Brakingval, i, 0.0f);
  if (im_HandlingBar) im_HandlingBar->fillAmount = entry(mf_Handlingval, i, 0.0f);
  showShortfall();
}

void UpgradeManager::Check_Purchase() {
  int i = _iBikeIndex;
  // An owned bike is turned away here, so a second tap on the buy button does not charge twice.
  if (i < 0 || i >= bikeCount() || MyGamePrefs::IsBikeUnlocked(i)) return;
  int price = entry(mi_BikeCost, i, 0);
  int total = CoinWallet::Total();
  // Exactly the price is enough. With 6200 coins and a price of 5000 the purchase goes on and
  // leaves 1200.
  if (total < price) return;
  MyGamePrefs::UnlockBike(i);
  CoinWallet::Set(total - price);
  // Refresh after both the unlock and the new total are stored, since the shortfall depends on the
  // two together.
  Update_CashText();
  Set_Details();
}

void UpgradeManager::Update_CashText() {
  std::string total = std::to_string(CoinWallet::Total());
  for (auto& t : Text_TotalCash)
    if (t) t->text = total;
  showShortfall();
}

void UpgradeManager::showShortfall() {
  int i = _iBikeIndex;
  bool forSale = i >= 0 && i < bikeCount() && !MyGamePrefs::IsBikeUnlocked(i);
  // A price of 5000 against 4200 coins gives 800 missing. An owned bike or an index out of range
  // counts as 0, and a zero or negative result hides all three hints.
  int missing = forSale ? entry(mi_BikeCost, i, 0) - CoinWallet::Total() : 0;
  bool shortOf = missing > 0;
  if (mg_BuyDisabled) mg_BuyDisabled->SetActive(shortOf);
  if (Text_Shortfall) {
    Text_Shortfall->gameObject()->SetActive(shortOf);
    Text_Shortfall->text = shortOf ? "Need " + std::to_string(missing) + " more" : "";
  }
  if (mg_FreeCoinsHint) mg_FreeCoinsHint->SetActive(shortOf);
}

void UpgradeManager::leaveForMenu(int page) {
  // Store the page before loading: UI_Handler::Start picks its opening page from this value.
  MyGamePrefs::mi_UIPageEnableID = page;
  LoadingManager::LoadViaLoadingScene(SceneNames::kMenu);
}

void UpgradeManager::Update() {
  if (!engine::Input::UseBack()) return;
  // Back borrows the on-screen buttons' names, so it gets the same sound and the same page
  // changes.
  OnBtnClick(storeOpen_ ? "Btn_StoreBack" : "Btn_UpgradeBack");
}

void UpgradeManager::OnBtnClick(const std::string& _str) {
  if (SoundManager::_instance) SoundManager::_instance->PlayBtn_sound();
  int count = bikeCount();
  if (_str == "Btn_NextBike") {
    // The index moves before the call, as Check_SelectedBike expects.
    if (_iBikeIndex < count - 1) Check_SelectedBike(++_iBikeIndex);
  } else if (_str == "Btn_PrevBike") {
    if (_iBikeIndex > 0) Check_SelectedBike(--_iBikeIndex);
  } else if (_str == "Btn_Buy") {
    Check_Purchase();
  } else if (_str == "Btn_Play") {
    // Within the 0.2 s before the details follow a step, the play button still belongs
    // to the bike shown before: never send a bike the player does not own.
    if (!MyGamePrefs::IsBikeUnlocked(_iBikeIndex)) return;
    // Browsing leaves the saved choice alone; pressing play is what stores it.
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, _iBikeIndex);
    LoadingManager::LoadViaLoadingScene(MyGamePrefs::SceneForLevel(MyGamePrefs::SelectedLevel()));
    if (AdManager::instance) AdManager::instance->RunActions(Actiontype::Upgrade_Play, 1, 0);
  } else if (_str == "Btn_Store") {
    storeOpen_ = true;
    if (mg_Store) mg_Store->SetActive(true);
    callPage(mg_Store, true);
    callPage(mg_Upgrade, false);
  } else if (_str == "Btn_StoreBack") {
    storeOpen_ = false;
    callPage(mg_Store, false);
    callPage(mg_Upgrade, true);
  } else if (_str == "Btn_UpgradeBack") {
    leaveForMenu(6);
  } else if (_str == "Btn_Home") {
    leaveForMenu(1);
  } else if (_str == "Btn_MG") {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
  } else if (_str == "Btn_FB") {
    if (NativeShareHandler::Instance) NativeShareHandler::Instance->NativeShareLink();
  } else if (_str == "WatchVideo") {
    watchVideo("WatchVideo_Coins_Upgrade");
  } else if (_str == "WatchVideoStore") {
    watchVideo("WatchVideo_Coins_Store");
  }
}

void UpgradeManager::watchVideo(const char* event) {
  if (!AdManager::instance) return;
  // The callback can run after the garage has gone, so it holds a Ref to test and its own copy of
  // the event name.
  engine::Ref<UpgradeManager> self(this);
  std::string name = event;
  AdManager::instance->ShowRewardVideoWithCallback([self, name](bool rewarded) {
    if (!rewarded) return;
    // The coins are paid before self is tested: if the garage has closed meanwhile, the screen
    // refresh is skipped but the reward is not lost.
    CoinWallet::Add(kVideoReward);
    if (self) self->Update_CashText();
    if (AdManager::instance)
      AdManager::instance->ShowToast(std::to_string(kVideoReward) + " coins added successfully");
    if (FirebaseController::Instance) FirebaseController::Instance->LogFirebaseEvent(name, "", "");
  });
}

}  // namespace rr
