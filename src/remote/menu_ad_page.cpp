/*
 * Shows the menu ad some time after it is asked for, and hands control back to the ad manager once
 * it closes. Open only starts a timer; showMenuAd activates the page and starts the animations;
 * Close undoes both and calls RunActions. Callers reach the page through the MenuHooks set in
 * Awake, which look at instance on every call and so do nothing, or answer false, once the page is
 * destroyed.
 */
#include "src/remote/menu_ad_page.h"

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/raw_image.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/game/sound_manager.h"
#include "src/remote/xml_reader.h"

namespace rr {

using engine::Vector3;

void MenuAdPage::Awake() {
  instance = this;
  MenuHooks::OpenMenuAd = [] {
    if (instance) instance->Open();
  };
  MenuHooks::MenuAdDue = [] { return instance && instance->Due(); };
  MenuHooks::CancelPendingMenuAd = [] {
    if (instance) instance->CancelPending();
  };
  // The page outlives scene loads; a menu ad still waiting to show belongs to the old scene.
  engine::Ref<MenuAdPage> self = this;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded([self](const engine::SceneInfo&) {
    if (self) self->CancelPending();
  });
  TakePicture();
  // Comes last, with hooks and subscription already in place, so the hidden page can still be
  // reached.
  gameObject()->SetActive(false);
}

void MenuAdPage::OnDestroy() {
  // A value of -1 means Awake never subscribed, so there is nothing to remove.
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  if (instance.get() == this) instance = nullptr;
}

void MenuAdPage::CancelPending() {
  CancelInvoke(&MenuAdPage::showMenuAd);
}

bool MenuAdPage::Due() const {
  return IsInvoking(&MenuAdPage::showMenuAd) || gameObject()->activeSelf();
}

void MenuAdPage::TakePicture() {
  if (MenuAdImg && AdManager::instance && AdManager::instance->MenuAdTexture) {
    MenuAdImg->texture = AdManager::instance->MenuAdTexture;
    // The widget's own colour stands in for a missing picture; a picture shows untinted.
    MenuAdImg->color = {1, 1, 1, MenuAdImg->color.a};
  }
}

void MenuAdPage::Open() {
  TakePicture();
  // Without an ad manager the wait is one second.
  float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
  Invoke(&MenuAdPage::showMenuAd, delay);
}

void MenuAdPage::showMenuAd() {
  gameObject()->SetActive(true);
  if (MenuAdImg) {
    // The fade's callback keeps its own reference and tests it at each step, since the image can
    // be destroyed during the one-second fade.
    engine::Ref<engine::RawImage> img = MenuAdImg;
    img->color.a = 0.0f;
    engine::Tween::Value(img->gameObject(), 0.0f, 1.0f, 1.0f)
        .setIgnoreTimeScale()
        .setOnUpdate([img](float a) {
          if (img) img->color.a = a;
        });
  }
  if (CloseBtn) {
    CloseBtn->transform()->setLocalScale(Vector3::one());
    // A tween left from an earlier showing is cancelled before the scale goes to zero; still
    // running, it would write over the new start value.
    engine::Tween::Cancel(CloseBtn.get());
    CloseBtn->transform()->setLocalScale({0.0f, 0.0f, 1.0f});
    // Growth starts after 2.5 s and takes 0.4 s, so the button is at full size about 2.9 s after
    // the page appears.
    engine::Tween::Scale(CloseBtn.get(), engine::Vector2{1.0f, 1.0f}, 0.4f)
        .setDelay(2.5f)
        .setEase(engine::Ease::Spring);
  }
}

void MenuAdPage::MenuAdClick() {
  if (AdManager::instance) XMLReader::OpenLink(AdManager::instance->M_Ad_Configs.MenuAdLinkTo);
  Close();
}

void MenuAdPage::Close() {
  // A showing still on the timer is dropped too, otherwise the page would come back after being
  // closed.
  CancelInvoke(&MenuAdPage::showMenuAd);
  gameObject()->SetActive(false);
  // Reached from a tap on the picture as well, because MenuAdClick ends in Close.
  if (AdManager::instance) AdManager::instance->RunActions(PageType::Menu, 1, 0);
}

void MenuAdPage::OnBtnClick(const std::string& name) {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (name == "Btn_MenuAd")
    MenuAdClick();
  else if (name == "Btn_MenuAdClose")
    Close();
}

}  // namespace rr
