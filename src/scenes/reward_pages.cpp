/*
 * Builds the reward, rating and sharing pop-ups once, on one canvas that is kept across scene
 * loads. Each builder asks MakeShell for a shaded root and a titled panel, fills the panel with
 * widgets and puts the page's component on the root. That component is added before the buttons,
 * because their handlers hold a Ref to it, and its fields are filled last, when the objects they
 * point at exist. From then on the page works through those fields: the builders only lay things
 * out and hold no reward logic.
 */
#include "src/scenes/reward_pages.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/menus/menu_art.h"
#include "src/menus/menu_widgets.h"
#include "src/rewards/coins_added_pop_up.h"
#include "src/rewards/daily_gift_page.h"
#include "src/rewards/gift_box_pop_up.h"
#include "src/rewards/offline_earnings_page.h"
#include "src/rewards/rate_page.h"
#include "src/rewards/share_page.h"
#include "src/rewards/welcome_gift_page.h"
#include "src/ui/button_effects/loop_scale_tween_anim.h"
#include "src/ui/button_effects/rotateobject.h"
#include "src/ui/button_effects/scale_tween_anim.h"
#include "src/ui/icon_beside_text.h"
#include "src/ui/tween_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using W = MenuWidgets;
using S = MenuStyle;

namespace {

using namespace anchors;
constexpr Color kRibbon = Color::Hex(0xe5484d);
constexpr Color kVideo = Color::Hex(0x8e5bd6);
constexpr Color kMuted = Color::Hex(0x4b5d73);
constexpr int kSortingOrder = 30;

// The page root over the whole screen: a shade that fades in and keeps the pointer off
// what lies below, and the panel that springs in.
struct Shell {
  // Carries the page's component and holds both the shade and the panel.
  GameObject* root;
  // Parent of the page's own widgets, and what each builder hands over as PopUp.
  GameObject* panel;
};

// The common start of the seven pages. The shade is added before the panel so that the panel lies
// over it. The title band takes 72% of the panel's width, so a 660 wide panel gets a band of about
// 475; a longer title needs a wider panel.
Shell MakeShell(GameObject* canvas, const std::string& name, const std::string& title, Vector2 size,
                Color band) {
  GameObject* root = W::Page(name, canvas);
  GameObject* shadeObj = W::Fill("Shade", root);
  auto* shade = shadeObj->AddComponent<engine::Image>();
  shade->color = Color(0.02f, 0.06f, 0.12f, 0.62f);
  TweenHandler* fade = W::Animate(shade, e_EffectType::AlphaFade, 0.0f, e_SlideFrom::None, 0.3f);
  // The same opacity as in the shade's colour above; change the two together.
  fade->mf_AlphaVal = 0.62f;
  engine::Image* panel = W::Panel("PopUp", root, kCenter, {0, 0}, size, S::kPanel);
  engine::Image* ribbon =
      W::Panel("TitleBand", panel->gameObject(), kTop, {0, 34}, {size.x * 0.72f, 80}, band);
  W::Caption(ribbon->gameObject(), title, 38, S::kWhite);
  W::Animate(ribbon, e_EffectType::Scale, 0.25f, e_SlideFrom::None, 0.35f);
  return {root, panel->gameObject()};
}

// A big coin with the amount right beside it, the two centred together; returns the
// amount's text.
engine::Text* AmountRow(GameObject* panel, Vector2 pos, const std::string& startText) {
  // Coin and amount are both created at the row's centre and would overlap there. IconBesideText
  // gets hold of the two and sets them side by side, which a fixed offset could not do for amounts
  // of differing length.
  GameObject* row = W::Node("AmountRow", panel, kCenter, pos, {460, 110});
  engine::Image* coin = W::Picture("CoinIcon", row, UiIcons::Coin(), kCenter, {0, 0}, {96, 96});
  TweenHandler* pop = W::Animate(coin, e_EffectType::Scale, 0.3f, e_SlideFrom::None, 0.4f);
  pop->LoopAfterTween = true;
  pop->LoopEffectType = engine::Ease::InOutSine;
  engine::Text* amount = W::Label("Amount", row, startText, 72, Color::Hex(0xe09a1f), kCenter,
                                  {0, 0}, {330, 100}, true);
  auto* beside = row->AddComponent<IconBesideText>();
  beside->text = amount;
  beside->icon = coin->rectTransform();
  auto* sh = amount->gameObject()->AddComponent<engine::Shadow>();
  sh->effectColor = Color(0.45f, 0.25f, 0.0f, 0.35f);
  sh->effectDistance = {0, -3};
  return amount;
}

// What every claim adds on top, under the amount: the toast's sum then adds up.
engine::Text* BonusLine(GameObject* panel, Vector2 pos) {
  // Starts empty. The three builders that use it hand the text to their page as BonusTxt, and the
  // page fills it in.
  return W::Label("Bonus", panel, "", 24, Color::Hex(0x2e9e4f), kCenter, pos, {300, 34}, true);
}

// Coins bursting around the amount when the reward is taken.
GameObject* CoinBurst(GameObject* panel, const std::string& name, Vector2 at) {
  GameObject* burst = W::Node(name, panel, kCenter, at, {10, 10});
  const Vector2 spots[] = {{-190, 40}, {-120, 95}, {0, 120},    {120, 95},
                           {190, 40},  {150, -50}, {-150, -50}, {0, -85}};
  // The count must match the entries in spots, whose places are measured from the burst's own
  // centre.
  for (int i = 0; i < 8; ++i) {
    engine::Image* c = W::Picture("Coin" + std::to_string(i + 1), burst, UiIcons::Coin(), kCenter,
                                  spots[i], {56, 56});
    auto* grow = c->gameObject()->AddComponent<ScaleTweenAnim>();
    grow->AnimTime = 0.45f;
    // Staggers the coins: the first has no delay, the eighth 0.04 * 7 = 0.28 s, so with 0.45 s of
    // growth the burst is complete after about 0.73 s.
    grow->AnimDelay = 0.04f * i;
    c->gameObject()->AddComponent<Rotateobject>()->speed = 180.0f;
  }
  // Stays hidden until the page that receives it switches it on. The coins are its children, so
  // one call shows or hides them all.
  burst->SetActive(false);
  return burst;
}

// The offer's description under the title.
void Line(GameObject* panel, const std::string& text, float y, int size = 26) {
  // The object's name matters: BuildWelcomeGift looks this text up again as "Line", since nothing
  // is returned here.
  engine::Text* t = W::Label("Line", panel, text, size, S::kInk, kCenter, {0, y}, {560, 70});
  t->alignment = engine::TextAnchor::MiddleCenter;
}

// A round red cross on the panel's top right corner.
engine::Button* CloseButton(const std::string& name, GameObject* panel, W::Action onClick) {
  return W::TextButton(name, panel, "X", {1, 1}, {20, 20}, {68, 68}, S::kRed, std::move(onClick),
                       34);
}

// Turns a page's parameterless method into a button handler. The Ref and the method pointer are
// captured by value, as the builder's locals are gone by the time of a press, and the Ref is
// tested first, so a press with no page behind it does nothing.
template <class Page>
W::Action Calls(Ref<Page> page, void (Page::*op)()) {
  return [page, op] {
    if (page) (page.get()->*op)();
  };
}

// The gift's size is written into the amount as the page is built, so a later change of the
// setting does not alter this text. The other amount rows start at "0" and are handed to their
// pages to fill in.
void BuildWelcomeGift(GameObject* canvas, int gift) {
  Shell s = MakeShell(canvas, "WelcomeGiftPage", "WELCOME, RIDER!", {660, 470}, S::kPlay);
  Line(s.panel, "A gift to start your first ride:", 80);
  AmountRow(s.panel, {0, -10}, std::to_string(gift));
  auto* page = s.root->AddComponent<WelcomeGiftPage>();
  Ref<WelcomeGiftPage> ref(page);
  engine::Button* claim =
      W::TextButton("Btn_WelcomeClaim", s.panel, "CLAIM", kBottom, {0, 36}, {300, 84}, S::kPlay,
                    Calls(ref, &WelcomeGiftPage::claimBtnClick), 34);
  page->PopUp = s.panel;
  page->ClaimBtn = claim->gameObject();
  // Relies on Line having made a direct child of that name; the result of Find is used without a
  // check.
  page->Desc = s.panel->transform()->Find("Line")->gameObject()->GetComponent<engine::Text>();
}

// Offers three ways out: doubling the coins by video, claiming them plainly, or the cross. The
// amount and the bonus are only placeholders until the page sets them.
void BuildDailyGift(GameObject* canvas) {
  Shell s = MakeShell(canvas, "DailyGiftPage", "DAILY GIFT", {680, 500}, S::kAction);
  Line(s.panel, "Your coins for today. Watch a video\nand take twice as many!", 92, 24);
  engine::Text* amount = AmountRow(s.panel, {0, 0}, "0");
  engine::Text* bonus = BonusLine(s.panel, {0, -66});
  GameObject* burst = CoinBurst(s.panel, "CoinEffect", {0, 0});
  auto* page = s.root->AddComponent<DailyGiftPage>();
  Ref<DailyGiftPage> ref(page);
  engine::Button* twice =
      W::VideoButton("Btn_DailyClaim2x", s.panel, "CLAIM x2", kBottom, {-130, 36}, {270, 84},
                     kVideo, Calls(ref, &DailyGiftPage::ClaimVideoBtnClick), 32);
  engine::Button* plain =
      W::TextButton("Btn_DailyClaim", s.panel, "CLAIM", kBottom, {150, 36}, {220, 84}, S::kPlay,
                    Calls(ref, &DailyGiftPage::ClaimBtnClick), 32);
  engine::Button* close = CloseButton("Btn_DailyClose", s.panel, Calls(ref, &DailyGiftPage::Close));
  page->PopUp = s.panel;
  page->ClaimDouble = twice->gameObject();
  page->Claim = plain->gameObject();
  page->CloseBtn = close->gameObject();
  page->RewardValueTxt = amount;
  page->BonusTxt = bonus;
  page->CoinEffect = burst;
}

// The daily gift's layout with a clock added and no cross, so the two claim buttons are the only
// ones here. The page's field for the burst is called CoinsBlastEffect, not CoinEffect.
void BuildOfflineEarnings(GameObject* canvas) {
  Shell s = MakeShell(canvas, "OfflineEarningsPage", "WELCOME BACK!", {680, 500}, S::kBlue);
  W::Picture("ClockIcon", s.panel, UiIcons::Clock(), {0, 1}, {34, -34}, {72, 72}, S::kBlue);
  Line(s.panel, "Your garage earned coins\nwhile you were away.", 92, 24);
  engine::Text* amount = AmountRow(s.panel, {0, 0}, "0");
  engine::Text* bonus = BonusLine(s.panel, {0, -66});
  GameObject* burst = CoinBurst(s.panel, "CoinsBlastEffect", {0, 0});
  auto* page = s.root->AddComponent<OfflineEarningsPage>();
  Ref<OfflineEarningsPage> ref(page);
  engine::Button* twice =
      W::VideoButton("Btn_OfflineClaim2x", s.panel, "CLAIM x2", kBottom, {-130, 36}, {270, 84},
                     kVideo, Calls(ref, &OfflineEarningsPage::Claim_DoubleClick), 32);
  engine::Button* plain =
      W::TextButton("Btn_OfflineClaim", s.panel, "CLAIM", kBottom, {150, 36}, {220, 84}, S::kPlay,
                    Calls(ref, &OfflineEarningsPage::ClaimBtnClick), 32);
  page->PopUp = s.panel;
  page->ClaimDouble = twice->gameObject();
  page->Claim = plain->gameObject();
  page->CoinsTxt = amount;
  page->BonusTxt = bonus;
  page->CoinsBlastEffect = burst;
}

// Shows no amount and no bonus line: the player sees just the box and the choice between the video
// and declining.
void BuildGiftBox(GameObject* canvas) {
  Shell s = MakeShell(canvas, "GiftBoxPopUp", "A GIFT FOR YOU", {640, 500}, kRibbon);
  // A wrapped box with a ribbon, gently breathing.
  GameObject* box = W::Node("Box", s.panel, kCenter, {0, 30}, {190, 170});
  W::Panel("Body", box, kBottom, {0, 0}, {170, 120}, S::kGold);
  W::Panel("Lid", box, kTop, {0, -10}, {190, 48}, Color::Hex(0xffb020));
  W::Panel("RibbonV", box, kCenter, {0, -10}, {30, 160}, kRibbon, false);
  // Sits on the box node, so body, lid and ribbon swell together by 6% while the panel and its
  // text keep still.
  auto* breathe = box->AddComponent<LoopScaleTweenAnim>();
  breathe->_xx = breathe->_yy = 1.06f;
  breathe->_time = 0.6f;
  breathe->_easetype = engine::Ease::InOutSine;
  Line(s.panel, "Watch a video to open it!", -95);
  auto* page = s.root->AddComponent<GiftBoxPopUp>();
  Ref<GiftBoxPopUp> ref(page);
  engine::Button* open =
      W::VideoButton("Btn_GiftOpen", s.panel, "OPEN", kBottom, {-110, 36}, {260, 84}, kVideo,
                     Calls(ref, &GiftBoxPopUp::ContinueBtnClick), 34);
  engine::Button* no =
      W::TextButton("Btn_GiftNoThanks", s.panel, "NO, THANKS", kBottom, {150, 36}, {220, 70},
                    kMuted, Calls(ref, &GiftBoxPopUp::NoThanksBtnClick), 24);
  page->PopUp = s.panel;
  page->ContinueBtn = open->gameObject();
  page->NoThanksBtn = no->gameObject();
}

// A general pop-up whose wording comes from the page: the description and bonus start empty and
// the amount at "0". Mind the names, as Desc is the line of text while RewardDesc is the number
// beside the coin.
void BuildCoinsAdded(GameObject* canvas) {
  Shell s = MakeShell(canvas, "CoinsAddedPopUp", "COINS!", {660, 480}, S::kGold);
  engine::Text* desc =
      W::Label("Desc", s.panel, "", 28, S::kInk, kCenter, {0, 92}, {560, 50}, true);
  engine::Text* amount = AmountRow(s.panel, {0, 5}, "0");
  engine::Text* bonus = BonusLine(s.panel, {0, -60});
  auto* page = s.root->AddComponent<CoinsAddedPopUp>();
  Ref<CoinsAddedPopUp> ref(page);
  engine::Button* twice =
      W::VideoButton("Btn_CoinsClaim2x", s.panel, "CLAIM x2", kBottom, {-130, 36}, {270, 84},
                     kVideo, Calls(ref, &CoinsAddedPopUp::Claim2XBtnClick), 32);
  engine::Button* plain =
      W::TextButton("Btn_CoinsClaim", s.panel, "CLAIM", kBottom, {150, 36}, {220, 84}, S::kPlay,
                    Calls(ref, &CoinsAddedPopUp::ClaimBtnClick), 32);
  page->PopUp = s.panel;
  page->ClaimBtn = plain->gameObject();
  page->Claim2XBtn = twice->gameObject();
  page->Desc = desc;
  page->RewardDesc = amount;
  page->BonusTxt = bonus;
}

void BuildRate(GameObject* canvas) {
  Shell s = MakeShell(canvas, "RatePage", "RATE RING RIDER", {700, 480}, Color::Hex(0x8e5bd6));
  engine::Text* desc = W::Label("Desc", s.panel, "How do you like the ride?", 30, S::kInk, kCenter,
                                {0, 95}, {600, 50}, true);
  auto* page = s.root->AddComponent<RatePage>();
  Ref<RatePage> ref(page);
  // Stars count from 1, and (i - 3) * 110 centres the row on the third: x is -220, -110, 0, 110
  // and 220. At 96 wide, neighbours keep a gap of 14.
  for (int i = 1; i <= 5; ++i) {
    // An empty star to press, and the filled one over it that shows the choice.
    engine::Button* star =
        W::IconButton("Btn_Star" + std::to_string(i), s.panel, MenuArt::Star(), kCenter,
                      {(i - 3) * 110.0f, 10}, 96, Color::Hex(0xd9dee5), [ref, i] {
                        // StarClick takes the star's number, so Calls does not fit and the handler
                        // makes the same test of the Ref itself.
                        if (ref) ref->StarClick(i);
                      });
    // Depends on IconButton naming its picture "Icon"; the picture is recoloured afterwards to
    // make it paler than the button behind it.
    star->gameObject()
        ->transform()
        ->Find("Icon")
        ->gameObject()
        ->GetComponent<engine::Image>()
        ->color = Color(0.45f, 0.5f, 0.58f, 0.45f);  // the empty star: a pale shape
    engine::Image* fill =
        W::Picture("Fill", star->gameObject(), MenuArt::Star(), kCenter, {0, 0}, {78, 78});
    fill->gameObject()->AddComponent<ScaleTweenAnim>()->AnimTime = 0.3f;
    // Added in star order, so star i is FillStars[i - 1]: the third star's fill is FillStars[2].
    page->FillStars.emplace_back(fill->gameObject());
  }
  // A way out before any star is chosen, and in the choice's place a word of what to do.
  W::TextButton("Btn_RateNotNow", s.panel, "NOT NOW", kBottom, {-175, 36}, {220, 84}, kMuted,
                Calls(ref, &RatePage::Close), 28);
  // The hint, the store button and the thank-you button share one position and size, so they are
  // meant to be seen one at a time. None is hidden here; the page gets all three and does the
  // switching. Move or resize them together.
  engine::Image* hint = W::Panel("ChooseHint", s.panel, kBottom, {115, 36}, {320, 84},
                                 Color(0.11f, 0.17f, 0.23f, 0.08f), false);
  W::Caption(hint->gameObject(), "Tap a star", 26, Color(0.11f, 0.17f, 0.23f, 0.6f), true);
  engine::Button* rate =
      W::TextButton("Btn_RateStore", s.panel, "RATE IN STORE", kBottom, {115, 36}, {320, 84},
                    S::kPlay, Calls(ref, &RatePage::RateClick), 30);
  engine::Button* thanks =
      W::TextButton("Btn_RateThanks", s.panel, "THANK YOU!", kBottom, {115, 36}, {320, 84},
                    S::kBlue, Calls(ref, &RatePage::ThankYouClick), 30);
  page->ChooseHint = hint->gameObject();
  page->PopUp = s.panel;
  page->RateBtn = rate->gameObject();
  page->ThankYouBtn = thanks->gameObject();
  page->Desc = desc;
}

// The share button is not handed to the page, which gets only the cross, the panel and the text;
// pressing it still reaches ShareClick through its handler.
void BuildShare(GameObject* canvas) {
  Shell s = MakeShell(canvas, "SharePage", "SHARE THE RIDE", {660, 440}, S::kBlue);
  engine::Text* desc =
      W::Label("Desc", s.panel, "Friends ride better together.\nTell them about Ring Rider!", 28,
               S::kInk, kCenter, {0, 40}, {580, 110});
  desc->alignment = engine::TextAnchor::MiddleCenter;
  auto* page = s.root->AddComponent<SharePage>();
  Ref<SharePage> ref(page);
  W::TextButton("Btn_Share", s.panel, "SHARE", kBottom, {0, 36}, {300, 84}, S::kPlay,
                Calls(ref, &SharePage::ShareClick), 34);
  engine::Button* close = CloseButton("Btn_ShareClose", s.panel, Calls(ref, &SharePage::Close));
  page->PopUp = s.panel;
  page->CloseBtn = close->gameObject();
  page->Desc = desc;
}

}  // namespace

// Reads the ad manager only for the size of the welcome gift and keeps no reference to it. Nothing
// here checks for an earlier canvas, so each call builds a complete new set of pages.
GameObject* BuildRewardPages(const AdManager& ads) {
  GameObject* canvas = W::Canvas("RewardCanvas", kSortingOrder);
  BuildWelcomeGift(canvas, ads.WelcomeGiftReward);
  BuildDailyGift(canvas);
  BuildOfflineEarnings(canvas);
  BuildGiftBox(canvas);
  BuildCoinsAdded(canvas);
  BuildRate(canvas);
  BuildShare(canvas);
  // The pages are children of the canvas, so marking it alone carries all seven through a scene
  // change.
  engine::DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace rr
