/*
 * Builds five plain check pages out of menu widgets and hands their builder functions to the scene
 * manager under fixed names. A builder first makes sure the services exist, then creates a canvas
 * and attaches the page's component where it has one. Only then does it add the buttons, because
 * their click actions hold a reference to that component. Texts and buttons that a page works with
 * are stored in its public fields by the builder. The ride page also carries two pop-ups on the
 * same canvas, with components of their own.
 */
#include "src/scenes/sample_scenes.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/ads/in_game_sample.h"
#include "src/ads/level_complete_sample.h"
#include "src/ads/level_fail_sample.h"
#include "src/ads/level_selection_sample.h"
#include "src/ads/menu_sample.h"
#include "src/ads/upgrade_sample.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "src/menus/menu_widgets.h"
#include "src/scenes/launch_scene.h"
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
// The five sample scenes take build indexes 20 to 24, counted up from here.
constexpr int kFirstSampleIndex = 20;

// Opened straight from the command line, a sample scene brings the framework's services
// along; after the first scene it finds them already there. Outside the first scene the
// manager answers reports and runs no launch flow.
void EnsureServices() {
  if (!AdManager::instance) BuildFrameworkServices();
}

// Calls into a page that may be gone by the time the button is pressed.
template <class Page>
W::Action Calls(Page* page, std::function<void(Page&)> fn) {
  // Callers name Page explicitly, as in Calls<MenuSample>, because a lambda cannot be matched
  // against std::function while Page is still being deduced. The raw pointer becomes a Ref while
  // the page still exists; the button keeps only the Ref and does nothing once it tests false.
  Ref<Page> ref(page);
  return [ref, fn = std::move(fn)] {
    if (ref) fn(*ref);
  };
}

// A sample page: a cool backdrop, a title, and the coin pill on the left.
GameObject* SamplePage(const std::string& name, const std::string& title,
                       engine::Text** coins = nullptr) {
  GameObject* canvas = W::Canvas(name + "Canvas");
  W::Backdrop("Backdrop", canvas, S::kSkyTop, S::kSkyBottom);
  W::Label("Title", canvas, title, 48, S::kWhite, kTop, {0, -34}, {900, 64}, true);
  // A null coins pointer means a page without a pill. Otherwise the empty amount label goes back
  // through it, and the caller has to store it in its page component.
  if (coins) {
    GameObject* pill =
        W::Panel("Coins", canvas, kTopLeft, {30, -30}, {260, 64}, S::kPanelDark)->gameObject();
    W::Picture("Coin", pill, UiIcons::Coin(), {0, 0.5f}, {12, 0}, {44, 44});
    *coins = W::Label("Amount", pill, "", 26, S::kWhite, {1, 0.5f}, {-14, 0}, {190, 44}, true);
  }
  return canvas;
}

// Buttons in rows of three under the title.
struct Grid {
  GameObject* parent;
  int n = 0;
  engine::Button* add(const std::string& name, const std::string& label, Color color,
                      W::Action onClick) {
    // Columns sit at x -330, 0 and 330 and rows step down by 104 from y 170, so buttons of 300 by
    // 86 keep gaps of 30 and 18. With n = 4 the column is 1 and the row is 1, giving x 0 and y 66.
    float x = -330.0f + 330.0f * static_cast<float>(n % 3);
    float y = 170.0f - 104.0f * static_cast<float>(n / 3);
    ++n;
    return W::TextButton(name, parent, label, kCenter, {x, y}, {300, 86}, color, std::move(onClick),
                         26);
  }
};

void BuildMenuSample() {
  EnsureServices();
  engine::Text* coins = nullptr;
  GameObject* canvas = SamplePage("MenuSample", "FRAMEWORK CHECK", &coins);
  auto* page = canvas->AddComponent<MenuSample>();
  page->CoinsTxt = coins;
  // Ten buttons go in, so the last one starts a fourth row alone, at x -330 and y -142.
  Grid g{canvas};
  g.add("Btn_Play", "PLAY", S::kPlay, Calls<MenuSample>(page, [](auto& p) { p.PlayClick(); }));
  g.add("Btn_WatchVideo", "+1000 VIDEO", S::kAction,
        Calls<MenuSample>(page, [](auto& p) { p.WatchVideo(); }));
  g.add("Btn_RewardedVideo", "REWARDED VIDEO", S::kAction,
        Calls<MenuSample>(page, [](auto& p) { p.ShowRewardVideoAd(); }));
  g.add("Btn_ShowAd", "INTERSTITIAL", S::kBlue,
        Calls<MenuSample>(page, [](auto& p) { p.ShowAd(); }));
  g.add("Btn_MoreGames", "MORE GAMES", S::kBlue,
        Calls<MenuSample>(page, [](auto& p) { p.MoreGamesClick(); }));
  g.add("Btn_Share", "SHARE", S::kBlue, Calls<MenuSample>(page, [](auto& p) { p.FBShareClick(); }));
  // Goes to the manager and not to the page, so nothing is captured; the instance is looked up and
  // tested at the moment of the press.
  g.add("Btn_Follow", "FOLLOW US", S::kBlue, [] {
    if (AdManager::instance) AdManager::instance->ShowSocialBtns();
  });
  g.add("Btn_Privacy", "PRIVACY", S::kBlue, [] {
    if (AdManager::instance) AdManager::instance->PrivayPolicyClick();
  });
  g.add("Btn_UnlockOffer", "FREE BIKE", S::kAction, [] {
    if (WatchToUnlockPopUp::instance) WatchToUnlockPopUp::instance->Open();
  });
  g.add("Btn_AdsCheck", "ADS CHECK", S::kInk,
        Calls<MenuSample>(page, [](auto& p) { p.AdsCheckButtonClick(); }));
}

void BuildLevelSelectionSample() {
  EnsureServices();
  engine::Text* coins = nullptr;
  GameObject* canvas = SamplePage("LevelSelectionSample", "PICK A LEVEL", &coins);
  auto* page = canvas->AddComponent<LevelSelectionSample>();
  page->CoinsTxt = coins;
  Grid g{canvas};
  // The level number is captured by value, so each button keeps its own l after the loop moves on.
  // Six levels fill two rows and the three buttons after them the third.
  for (int l = 1; l <= 6; ++l)
    g.add("Btn_Level" + std::to_string(l), "LEVEL " + std::to_string(l), S::kPlay,
          Calls<LevelSelectionSample>(page, [l](auto& p) { p.LevelClick(l); }));
  g.add("Btn_WatchVideo", "VIDEO", S::kAction,
        Calls<LevelSelectionSample>(page, [](auto& p) { p.WatchVideo(); }));
  g.add("Btn_AddCoins", "+100 COINS", S::kGold,
        Calls<LevelSelectionSample>(page, [](auto& p) { p.AddCoins(100); }));
  g.add("Btn_Back", "BACK", S::kInk,
        Calls<LevelSelectionSample>(page, [](auto& p) { p.BackClick(); }));
}

void BuildUpgradeSample() {
  EnsureServices();
  engine::Text* coins = nullptr;
  GameObject* canvas = SamplePage("UpgradeSample", "PICK A BIKE", &coins);
  auto* page = canvas->AddComponent<UpgradeSample>();
  page->CoinsTxt = coins;
  Grid g{canvas};
  // Bikes count from 1 and fill the first row, which leaves the other three buttons a row of their
  // own.
  for (int b = 1; b <= 3; ++b)
    g.add("Btn_Bike" + std::to_string(b), "BIKE " + std::to_string(b), S::kPlay,
          Calls<UpgradeSample>(page, [b](auto& p) { p.CarClick(b); }));
  g.add("Btn_WatchVideo", "VIDEO", S::kAction,
        Calls<UpgradeSample>(page, [](auto& p) { p.WatchVideo(); }));
  g.add("Btn_AddCoins", "+100 COINS", S::kGold,
        Calls<UpgradeSample>(page, [](auto& p) { p.AddCoins(100); }));
  g.add("Btn_Back", "BACK", S::kInk, Calls<UpgradeSample>(page, [](auto& p) { p.BackClick(); }));
}

// A pop-up over the sample ride: a veil, a panel that drops in.
GameObject* SamplePopUp(GameObject* canvas, const std::string& name, const std::string& title,
                        GameObject*& panel) {
  // Two objects come back: the root, returned, covers the canvas and carries the pop-up's
  // component, while the panel, handed out by reference, is what that component gets as PopUp.
  GameObject* root = W::Fill(name, canvas);
  auto* veil = W::Fill("Veil", root)->AddComponent<engine::Image>();
  veil->color = Color(0.02f, 0.05f, 0.1f, 0.6f);
  // The veil takes pointer hits outside the panel, so that the page's buttons underneath are not
  // pressed through it.
  veil->raycastTarget = true;
  panel = W::Panel("PopUp", root, kCenter, {0, 0}, {620, 420}, S::kPanel)->gameObject();
  W::Label("Title", panel, title, 46, S::kInk, kTop, {0, -30}, {560, 60}, true);
  return root;
}

void BuildInGameSample() {
  EnsureServices();
  GameObject* canvas = SamplePage("InGameSample", "SAMPLE RIDE");
  auto* page = canvas->AddComponent<InGameSample>();
  page->LvlNo = W::Label("LvlNo", canvas, "", 40, S::kInk, kCenter, {0, 120}, {600, 56}, true);
  page->LCBtn = W::TextButton("Btn_LC", canvas, "WIN", kCenter, {-170, -20}, {300, 96}, S::kPlay,
                              Calls<InGameSample>(page, [](auto& p) { p.LCClick(); }), 32);
  page->LFBtn = W::TextButton("Btn_LF", canvas, "FAIL", kCenter, {170, -20}, {300, 96}, S::kRed,
                              Calls<InGameSample>(page, [](auto& p) { p.LFClick(); }), 32);

  // One variable serves both pop-ups. The second SamplePopUp call overwrites it, so lc->PopUp and
  // everything that belongs on the first panel must be set before that call.
  GameObject* panel = nullptr;
  GameObject* lcRoot = SamplePopUp(canvas, "LevelCompleteSample", "LEVEL COMPLETE", panel);
  auto* lc = lcRoot->AddComponent<LevelCompleteSample>();
  lc->PopUp = panel;
  lc->CoinsTxt = W::Label("Reward", panel, "", 34, S::kInk, kTop, {0, -110}, {560, 48}, true);
  lc->DoubleRewardBtn =
      W::TextButton("Btn_DoubleReward", panel, "x2 REWARD  \u25B6", kTop, {0, -180}, {340, 80},
                    S::kAction,
                    Calls<LevelCompleteSample>(lc, [](auto& p) { p.WatchVideoDoubleReward(); }), 28)
          ->gameObject();
  W::TextButton("Btn_Next", panel, "NEXT", kTop, {-190, -300}, {170, 70}, S::kPlay,
                Calls<LevelCompleteSample>(lc, [](auto& p) { p.NextBtnClick(); }), 26);
  W::TextButton("Btn_Retry", panel, "RETRY", kTop, {0, -300}, {170, 70}, S::kBlue,
                Calls<LevelCompleteSample>(lc, [](auto& p) { p.RetryBtnClick(); }), 26);
  W::TextButton("Btn_Home", panel, "HOME", kTop, {190, -300}, {170, 70}, S::kInk,
                Calls<LevelCompleteSample>(lc, [](auto& p) { p.Close(); }), 26);

  GameObject* lfRoot = SamplePopUp(canvas, "LevelFailSample", "LEVEL FAILED", panel);
  auto* lf = lfRoot->AddComponent<LevelFailSample>();
  lf->PopUp = panel;
  W::TextButton("Btn_Retry", panel, "RETRY", kTop, {-110, -260}, {200, 76}, S::kBlue,
                Calls<LevelFailSample>(lf, [](auto& p) { p.RetryBtnClick(); }), 28);
  W::TextButton("Btn_Home", panel, "HOME", kTop, {110, -260}, {200, 76}, S::kInk,
                Calls<LevelFailSample>(lf, [](auto& p) { p.Close(); }), 28);
}

void BuildAdsCheckPage() {
  EnsureServices();
  GameObject* canvas = SamplePage("AdsCheckPage", "ADS CHECK");
  W::Label("Body", canvas,
           "Interstitials, rewarded videos and the banner\ncome from the ad network set in the "
           "settings.",
           28, S::kInk, kCenter, {0, 40}, {1000, 100});
  // This page has no component, so its one button needs no Ref and loads its target by name; the
  // string must match the one given to Register.
  W::TextButton("Btn_Back", canvas, "BACK", kCenter, {0, -120}, {260, 84}, S::kInk,
                [] { engine::SceneManager::LoadScene("MenuSample"); });
}

}  // namespace

void RegisterSampleScenes() {
  using engine::SceneManager;
  // The builders are handed over here without being run. Each offset from the first index may be
  // used once.
  SceneManager::Register("MenuSample", kFirstSampleIndex, BuildMenuSample);
  SceneManager::Register("LevelSelectionSample", kFirstSampleIndex + 1, BuildLevelSelectionSample);
  SceneManager::Register("UpgradeSample", kFirstSampleIndex + 2, BuildUpgradeSample);
  SceneManager::Register("InGameSample", kFirstSampleIndex + 3, BuildInGameSample);
  SceneManager::Register("AdsCheckPage", kFirstSampleIndex + 4, BuildAdsCheckPage);
}

}  // namespace rr
