/*
 * Shows one promoted game per activation and opens its link on a tap. Activation picks the next
 * picture from the ad manager's list and stores its position in the preferences, so the rotation
 * carries on in the next run. The same position later selects the link, which sits in a separate
 * list. With no picture to show, the object deactivates itself.
 */
#include "src/remote/other_game_controller.h"

#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "src/ads/ad_manager.h"
#include "src/game/sound_manager.h"
#include "src/remote/xml_reader.h"

namespace rr {

using engine::PlayerPrefs;

void OtherGameController::OnEnable() {
  AdManager* ads = AdManager::instance.get();
  if (ads && !ads->M_Ad_Configs.MgImgLinkList.empty() && !ads->MgImgList.empty()) {
    const auto count = static_cast<int64_t>(ads->MgImgList.size());
    // A stored value outside the list (edited, or from a longer list) starts again at 0.
    int64_t i = static_cast<int64_t>(PlayerPrefs::GetInt(kLastShownKey, -1)) + 1;
    // With three pictures, a stored 1 gives 2, while a stored 2 gives 3 and wraps to 0.
    if (i < 0 || i >= count) i = 0;
    // Stored before the picture is looked at, so an empty entry is passed over at the next showing
    // instead of holding up the rotation.
    PlayerPrefs::SetInt(kLastShownKey, static_cast<int>(i));
    OtherGameIndex = static_cast<int>(i);
    if (const auto& picture = ads->MgImgList[static_cast<size_t>(i)]) {
      if (OtherGameImage) OtherGameImage->sprite = picture;
      transform()->setLocalScale(engine::Vector3::zero());
      engine::Tween::Scale(gameObject(), engine::Vector3::one(), 1.0f)
          .setDelay(0.3f)
          .setEase(engine::Ease::Spring);
      return;
    }
  }
  gameObject()->SetActive(false);
}

void OtherGameController::Close() {
  gameObject()->SetActive(false);
}

void OtherGameController::MGBtnClick() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  const auto& links = ads->M_Ad_Configs.MgLinkToList;
  // OnEnable checked the index against the pictures, not against this list, whose length can
  // differ.
  if (OtherGameIndex < 0 || static_cast<size_t>(OtherGameIndex) >= links.size()) return;
  XMLReader::OpenLink(links[static_cast<size_t>(OtherGameIndex)]);
  Close();
}

void OtherGameController::OnBtnClick(const std::string& name) {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (name == "Btn_OtherGame")
    MGBtnClick();
  else if (name == "Btn_OtherGameClose")
    Close();
}

void OtherGameController::ShowAnew() {
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

}  // namespace rr
