/*
 * Builds an ad page, three variants of an exit dialog and a card for another game out of
 * MenuWidgets parts. Buttons hold no logic of their own: each passes its name to OnBtnClick on the
 * controller of its page, which also receives the images and objects it works with. The ad page
 * and the dialogs share one canvas that outlives scene changes, while the card belongs to whatever
 * parent the caller gives it.
 */
#include "src/scenes/promotion_pages.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "src/ads/dont_destroy_on_load.h"
#include "src/menus/menu_widgets.h"
#include "src/remote/exit_pop_up.h"
#include "src/remote/menu_ad_page.h"
#include "src/remote/other_game_controller.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using W = MenuWidgets;
using S = MenuStyle;

namespace {

using namespace anchors;

// A picture that is also a button.
engine::RawImage* PictureButton(const std::string& name, GameObject* parent, Vector2 anchor,
                                Vector2 pos, Vector2 size, W::Action onClick) {
  GameObject* obj = W::Node(name, parent, anchor, pos, size);
  auto* img = obj->AddComponent<engine::RawImage>();
  img->color = Color::Hex(0x2b3d52);  // shown until a picture arrives
  img->raycastTarget = true;
  auto* b = obj->AddComponent<engine::Button>();
  // The same image is the visible picture and the button's target. It is returned so the caller
  // can hand it to a controller.
  b->targetGraphic = img;
  b->onClick.AddListener(std::move(onClick));
  return img;
}

// Over everything else, with the screen dimmed behind it.
GameObject* Dimmed(const std::string& name, GameObject* parent) {
  GameObject* obj = W::Fill(name, parent);
  auto* dim = obj->AddComponent<engine::Image>();
  dim->color = Color(0.02f, 0.04f, 0.08f, 0.7f);
  dim->raycastTarget = true;  // nothing behind it can be pressed meanwhile
  return obj;
}

void BuildMenuAd(GameObject* canvas) {
  GameObject* page = Dimmed("MenuAdPage", canvas);
  auto* ad = page->AddComponent<MenuAdPage>();
  Ref<MenuAdPage> ref = ad;
  // Given a button name, returns its click handler. The handler copies the Ref, so it can outlive
  // this function, and tests it before the call. Only the name's pointer is kept, so pass string
  // literals.
  auto reports = [ref](const char* name) {
    return [ref, name] {
      if (ref) ref->OnBtnClick(name);
    };
  };
  W::Panel("Frame", page, kCenter, {0, 0}, {860, 520}, S::kPanel);
  W::Label("Caption", page, "NEW FROM THE MAKERS OF RING RIDER", 24, S::kInk, kCenter, {0, 232},
           {800, 36}, true);
  ad->MenuAdImg =
      PictureButton("Btn_MenuAd", page, kCenter, {0, -18}, {800, 450}, reports("Btn_MenuAd"));
  engine::Button* close = W::TextButton("Btn_MenuAdClose", page, "X", kCenter, {418, 248}, {64, 64},
                                        S::kRed, reports("Btn_MenuAdClose"), 30);
  ad->CloseBtn = close->gameObject();
}

// Builds one variant of the dialog. A null picture means no ad slot; otherwise the new image is
// written through it. All variants report to the same controller.
GameObject* ExitDialog(const std::string& name, GameObject* parent, Vector2 size,
                       engine::RawImage** picture, Ref<ExitPopUp> exit) {
  auto reports = [exit](const char* button) {
    return [exit, button] {
      if (exit) exit->OnBtnClick(button);
    };
  };
  GameObject* dialog = Dimmed(name, parent);
  engine::Image* panel = W::Panel("Panel", dialog, kCenter, {0, 0}, size, S::kPanel);
  GameObject* p = panel->gameObject();
  W::Label("Question", p, "Leave Ring Rider?", 36, S::kInk, kTop, {0, -26}, {size.x - 40, 50},
           true);
  if (picture) {
    // Subtracting 210 leaves room for the question and the buttons. A 720 x 560 dialog gets a 560
    // x 350 picture, and a 460 x 660 one gets 360 x 450.
    float h = size.y - 210;
    *picture = PictureButton("Btn_ExitAd", p, kTop, {0, -90},
                             {h * (size.x > size.y ? 1.6f : 0.8f), h}, reports("Btn_ExitAd"));
  }
  W::TextButton("Btn_ExitNo", p, "NO", kBottom, {-110, 28}, {190, 72}, S::kPlay,
                reports("Btn_ExitNo"), 30);
  W::TextButton("Btn_ExitYes", p, "YES", kBottom, {110, 28}, {190, 72}, S::kRed,
                reports("Btn_ExitYes"), 30);
  return dialog;
}

void BuildExitPopUp(GameObject* canvas) {
  GameObject* holder = W::Fill("ExitPopUp", canvas);
  // The controller is added before the dialogs, because their buttons need a reference to it.
  auto* exit = holder->AddComponent<ExitPopUp>();
  Ref<ExitPopUp> ref = exit;
  engine::RawImage* landscape = nullptr;
  engine::RawImage* portrait = nullptr;
  exit->PopUp_Ad_Landscape = ExitDialog("PopUp_Ad_Landscape", holder, {720, 560}, &landscape, ref);
  exit->PopUp_Ad_Portrait = ExitDialog("PopUp_Ad_Portrait", holder, {460, 660}, &portrait, ref);
  exit->PopUp_NoAd = ExitDialog("PopUp_NoAd", holder, {520, 240}, nullptr, ref);
  exit->ExitAdImg_L = landscape;
  exit->ExitAdImg_P = portrait;
}

}  // namespace

void BuildPromotionPages() {
  // The pages of an earlier first scene survive; the first scene loaded again keeps them.
  if (MenuAdPage::instance || ExitPopUp::instance) return;
  // Both pages hang under this canvas, so marking it alone keeps them together across scene loads,
  // and finding either instance is enough to skip the build.
  GameObject* canvas = W::Canvas("PromotionCanvas", 100);
  canvas->AddComponent<DontDestroyOnLoad>();
  BuildMenuAd(canvas);
  BuildExitPopUp(canvas);
}

// The card is fully wired before it is optionally switched off, so the caller can activate the
// returned object later without further setup.
GameObject* BuildMoreGamesCard(GameObject* parent, Vector2 anchor, Vector2 pos, bool active) {
  engine::Image* panel = W::Panel("MoreGamesCard", parent, anchor, pos, {210, 250}, S::kPanel);
  GameObject* card = panel->gameObject();
  auto* mg = card->AddComponent<OtherGameController>();
  Ref<OtherGameController> ref = mg;
  W::Label("Caption", card, "NEW GAME", 20, S::kInk, kTop, {-10, -10}, {150, 28}, true);
  GameObject* pic = W::Node("Btn_OtherGame", card, kTop, {0, -44}, {180, 180});
  auto* img = pic->AddComponent<engine::Image>();
  img->raycastTarget = true;
  auto* b = pic->AddComponent<engine::Button>();
  b->targetGraphic = img;
  b->onClick.AddListener([ref] {
    if (ref) ref->OnBtnClick("Btn_OtherGame");
  });
  mg->OtherGameImage = img;
  W::TextButton(
      "Btn_OtherGameClose", card, "X", kTopRight, {14, 14}, {44, 44}, S::kRed,
      [ref] {
        if (ref) ref->OnBtnClick("Btn_OtherGameClose");
      },
      22);
  if (!active) card->SetActive(false);
  return card;
}

}  // namespace rr
