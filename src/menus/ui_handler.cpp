/*
 * Moves the menu scene from page to page and answers questions about the page on screen. Start
 * turns the stored page number into an existing page and passes it to Enable_UIObj, which hides
 * the old page, shows the new one, notifies its listeners and then runs the ad actions. That
 * method alone writes current_, and Update reads it to decide whether Back is handled here. The
 * hooks set in Awake go through _instance, so they need Awake to have run.
 */
#include "src/menus/ui_handler.h"

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/menus/controls_page.h"
#include "src/menus/menu_handler.h"
#include "src/menus/page_shown_listener.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/page_anim_handler.h"

namespace rr {

using engine::Vector3;

void UI_Handler::Awake() {
  _instance = this;
  MenuHooks::GameMenuPresent = [] { return static_cast<bool>(_instance); };
  MenuHooks::MainMenuShowing = &UI_Handler::MainMenuShowing;
}

bool UI_Handler::MainMenuShowing() {
  UI_Handler* ui = _instance.get();
  if (!ui || !ui->hasPage(MenuPages::kMainMenu)) return false;
  // Pages hidden by Enable_UIObj stay active at zero scale, so activeInHierarchy alone would still
  // be true for a menu behind another page.
  const auto& page = ui->mg_UIObjs[MenuPages::kMainMenu];
  return page->activeInHierarchy() && page->transform()->localScale().x > 0.0f;
}

void UI_Handler::Start() {
  Enable_UIObj(StartPage(MyGamePrefs::mi_UIPageEnableID));
}

void UI_Handler::Update() {
  if (current_ == MenuPages::kMainMenu || current_ == 0 || !MenuHandler::_instance) return;
  if (ControlsPage::_instance && ControlsPage::_instance->IsOpen()) return;  // its own Back
  if (engine::Input::UseBack()) MenuHandler::_instance->OnBtnClick("Btn_Home");
}

std::optional<PageType> UI_Handler::ReportedPage(int ID) {
  switch (ID) {
    case MenuPages::kMainMenu:
      return PageType::Menu;
    case MenuPages::kSettings:
      return PageType::Settings;
    case MenuPages::kStore:
      return PageType::Store;
    case MenuPages::kLevelSelection:
      return PageType::LvlSelection;
    default:
      return std::nullopt;
  }
}

bool UI_Handler::hasPage(int ID) const {
  return ID >= 0 && static_cast<size_t>(ID) < mg_UIObjs.size() && mg_UIObjs[ID];
}

int UI_Handler::StartPage(int requested) const {
  return hasPage(requested) ? requested : MenuPages::kMainMenu;
}

void UI_Handler::Enable_UIObj(int ID) {
  for (auto& page : mg_UIObjs) {
    if (!page) continue;
    if (auto* anim = page->GetComponent<PageAnimHandler>()) anim->Call_TweenOut();
    page->transform()->setLocalScale(Vector3::zero());
  }
  // With a number that has no page, everything stays hidden and current_ becomes 0, which Update
  // treats as nowhere to go back from.
  current_ = hasPage(ID) ? ID : 0;
  if (hasPage(ID)) {
    engine::GameObject* page = mg_UIObjs[ID];
    page->transform()->setLocalScale(Vector3::one());
    if (auto* anim = page->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
    // Such as the cards that show a different promoted game at every showing of their page.
    for (auto* c : page->GetComponentsInChildren<PageShownListener>(true)) c->OnPageShown();
  }
  if (auto kind = ReportedPage(ID); kind && AdManager::instance)
    AdManager::instance->RunActions(*kind, 1, 0);
}

}  // namespace rr
