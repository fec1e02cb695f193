/*
 * Turns a Back press into a quit dialog that opens and closes, and fills it with the ad manager's
 * exit picture. Opening hides the three panels and then raises one: the landscape or portrait
 * panel when a picture has arrived, else the plain one. isNativeExtiOpened carries the open state
 * between frames and is also what MenuHooks reports to the menus. The picture is taken in Awake
 * and again at each opening, and SetExitAdTexture can be called from outside when a download ends
 * later.
 */
#include "src/remote/exit_pop_up.h"

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/raw_image.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/game/sound_manager.h"
#include "src/menus/ui_handler.h"
#include "src/remote/xml_reader.h"
#include "src/shared/game_names.h"

namespace rr {

void ExitPopUp::Awake() {
  instance = this;
  MenuHooks::ExitDialogOpen = [] { return instance && instance->isNativeExtiOpened; };
  hideAll();
  SetExitAdTexture();
}

void ExitPopUp::OnDestroy() {
  // A newer dialog may already have put itself into instance; clearing it then would cut that one
  // off.
  if (instance.get() == this) instance = nullptr;
}

bool ExitPopUp::BackQuitsHere() {
  engine::SceneInfo s = engine::SceneManager::GetActiveScene();
  if (s.buildIndex == 0) return true;
  // In the menu only from its main page: elsewhere Back goes back a page.
  return s.name == SceneNames::kMenu &&
         (!UI_Handler::_instance || UI_Handler::_instance->currentPage() == MenuPages::kMainMenu);
}

void ExitPopUp::hideAll() {
  for (auto* d : {PopUp_Ad_Landscape.get(), PopUp_Ad_Portrait.get(), PopUp_NoAd.get()})
    if (d) d->SetActive(false);
}

void ExitPopUp::Update() {
  // Only where Back means leaving, and only when no page took the press first.
  if (!isNativeExtiOpened && !BackQuitsHere()) return;
  // Asked only after the scene test, so in other scenes this dialog leaves the press alone.
  if (!engine::Input::UseBack()) return;
  if (isNativeExtiOpened) {
    hideAll();
    isNativeExtiOpened = false;
    return;
  }
  hideAll();
  AdManager* ads = AdManager::instance.get();
  if (ads && ads->ExitAdTexture) {
    SetExitAdTexture();
    engine::GameObject* d = ads->b_IslandScape ? PopUp_Ad_Landscape.get() : PopUp_Ad_Portrait.get();
    if (d) d->SetActive(true);
  } else if (PopUp_NoAd) {
    PopUp_NoAd->SetActive(true);
    PopUp_NoAd->transform()->setLocalPosition(engine::Vector3::zero());
  }
  isNativeExtiOpened = true;
}

void ExitPopUp::NoClick() {
  hideAll();
  isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
  engine::Application::Quit();
}

void ExitPopUp::ExitAdClick() {
  // The dialog stays open behind the opened address; only No or another Back press hides it.
  if (AdManager::instance) XMLReader::OpenLink(AdManager::instance->M_Ad_Configs.ExitAdLinkTo);
}

void ExitPopUp::SetExitAdTexture() {
  AdManager* ads = AdManager::instance.get();
  // With ads off the image widgets keep whatever they already show.
  if (!ads || ads->M_Ad_Configs.IsAdsOn != 1) return;
  engine::RawImage* img = ads->b_IslandScape ? ExitAdImg_L.get() : ExitAdImg_P.get();
  if (img && ads->ExitAdTexture) {
    img->texture = ads->ExitAdTexture;
    img->color = {1, 1, 1, img->color.a};  // untinted, as the picture was drawn
  }
}

void ExitPopUp::OnBtnClick(const std::string& name) {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
  if (name == "Btn_ExitNo")
    NoClick();
  else if (name == "Btn_ExitYes")
    YesClick();
  else if (name == "Btn_ExitAd")
    ExitAdClick();
}

}  // namespace rr
