/*
 * Shows one follow button at a time and rotates through the networks not yet used. The rotation
 * position lives in the player prefs, so it carries on across openings and runs. Open fills in the
 * coin labels and picks a button; a click passes the reward to the ad manager and then picks
 * again. The used flags are only read here.
 */
#include "src/ads/social_btns_controller.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/game/sound_manager.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

using engine::PlayerPrefs;

namespace {
// A flag never written reads as unused, and any stored text other than "false" counts as used.
bool used(const std::string& key) {
  return PlayerPrefs::GetString(key, "false") != "false";
}
}  // namespace

void SocialBtnsController::Awake() {
  instance = this;
  // The object must start active for Awake to run and set the instance; it then hides itself until
  // Open.
  gameObject()->SetActive(false);
}

int SocialBtnsController::StoredBtnType() {
  int v = PlayerPrefs::GetInt(kTypeKey, 0);
  return v >= 0 && v <= 3 ? v : 0;
}

void SocialBtnsController::Open() {
  gameObject()->SetActive(true);
  auto show = [](const engine::Ref<engine::Text>& t, int coins) {
    if (t) t->text = std::to_string(coins);
  };
  show(FBCoinsTxt, FBRewardCoins);
  show(YoutubeCoinsTxt, YoutubeRewardCoins);
  show(TwitterCoinsTxt, TwitterRewardCoins);
  show(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = StoredBtnType();
  hideAllBtns();
  GetBtnDisplay();
  PopUpMotion::DropIn(Panel, engine::Vector3::zero());
}

void SocialBtnsController::Close() {
  gameObject()->SetActive(false);
}

void SocialBtnsController::hideAllBtns() {
  for (auto* b : {&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn})
    if (*b) (*b)->SetActive(false);
}

// Finds the first unused network from the stored position on and stores the position after it, so
// the next call starts there. With 1 stored and YouTube used but Twitter not, the first try stores
// 2, and the second shows Twitter and stores 3. When all four are used, no button is left showing.
void SocialBtnsController::GetBtnDisplay() {
  // Flags and buttons are indexed by the same BtnType, so both arrays must keep the same order.
  const std::array<const std::string*, 4> flags{&kFacebookUsed, &kYoutubeUsed, &kTwitterUsed,
                                                &kInstagramUsed};
  const std::array<engine::Ref<engine::GameObject>*, 4> buttons{&FacebookBtn, &YoutubeBtn,
                                                                &TwitterBtn, &InstagramBtn};
  // At most one pass round the four positions: one of them is still unused.
  for (int tries = 0; tries < 5; ++tries) {
    hideAllBtns();
    IsFoundPossibility = false;
    bool allUsed = true;
    for (const std::string* f : flags) allUsed = allUsed && used(*f);
    if (allUsed) return;
    BtnType = StoredBtnType();
    if (!used(*flags[BtnType])) {
      if (*buttons[BtnType]) (*buttons[BtnType])->SetActive(true);
      IsFoundPossibility = true;
      // From here BtnType is one past the button on screen, not its index.
      ++BtnType;
      // Stored as it is: a 4 left here reads as 0 on the next search.
      PlayerPrefs::SetInt(kTypeKey, BtnType);
      return;
    }
    ++BtnType;
    if (BtnType > 3) BtnType = 0;
    PlayerPrefs::SetInt(kTypeKey, BtnType);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
  // The search starts after the button just clicked, so that one comes back only if no other
  // network is unused.
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

// Names are matched exactly; an unknown one plays the click sound and does nothing else.
void SocialBtnsController::OnBtnClick(const std::string& name) {
  if (SoundManager::_instance) SoundManager::_instance->PlayBtn_sound();
  if (name == "Btn_Facebook")
    FacebookBtnClick();
  else if (name == "Btn_Youtube")
    YoutubeBtnClick();
  else if (name == "Btn_Twitter")
    TwitterBtnClick();
  else if (name == "Btn_Instagram")
    InstagramBtnClick();
  else if (name == "Btn_SocialClose")
    Close();
}

}  // namespace rr
