#include "engine/audio/audio_listener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "menus_fixture.h"
#include "src/ads/ad_manager.h"
#include "src/menus/level_selection_handler.h"
#include "src/menus/menu_art.h"
#include "src/menus/menu_handler.h"
#include "src/menus/ui_handler.h"
#include "src/ui/ui_icons.h"

using engine::PlayerPrefs;
using rr::MenuHandler;
using rr::MyGamePrefs;
using rr::UI_Handler;

namespace {

class MenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    registerGameScenes();
  }
  static UI_Handler* ui() { return UI_Handler::_instance; }
  static MenuHandler* menu() { return MenuHandler::_instance; }
  // Page numbers whose root is at full scale.
  static std::vector<int> shownPages() {
    std::vector<int> out;
    for (size_t i = 0; i < ui()->mg_UIObjs.size(); ++i)
      if (ui()->mg_UIObjs[i] && ui()->mg_UIObjs[i]->transform()->localScale().x > 0.0f)
        out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(MenuTest, OpensOnTheRequestedPageOrTheMainMenu) {
  struct Case {
    int requested, shown;
  } cases[] = {{1, 1}, {3, 3}, {6, 6}, {2, 2}, {0, 1}, {4, 1}, {9, 1}, {-2, 1}, {1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("requested page " + std::to_string(c.requested));
    MyGamePrefs::mi_UIPageEnableID = c.requested;
    engine::SceneManager::LoadScene("F_Menu");
    // After the very first frame exactly one page is up: nothing flashed before it.
    frames(1);
    ASSERT_TRUE(ui());
    EXPECT_EQ(shownPages(), std::vector<int>{c.shown});
    // The menu never changes the number it was given.
    EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, c.requested);
  }
}

TEST_F(MenuTest, ReportsOnlyMenuSettingsStoreAndLevelSelection) {
  using rr::PageType;
  EXPECT_EQ(UI_Handler::ReportedPage(1), PageType::Menu);
  EXPECT_EQ(UI_Handler::ReportedPage(2), PageType::Settings);
  EXPECT_EQ(UI_Handler::ReportedPage(3), PageType::Store);
  EXPECT_EQ(UI_Handler::ReportedPage(6), PageType::LvlSelection);
  for (int id : {0, 4, 5, 7, 8, 9, -1}) EXPECT_FALSE(UI_Handler::ReportedPage(id)) << id;

  // Through the ad manager itself: every page switch, and only the four kinds. Only the
  // expected page has a banner, so the banner flag says which page arrived.
  open("F_Menu");
  auto* ads = engine::GameObject::Create("Ads")->AddComponent<rr::AdManager>();
  for (int id = 1; id <= 8; ++id) {
    SCOPED_TRACE("page " + std::to_string(id));
    auto expected = UI_Handler::ReportedPage(id);
    for (auto& b : ads->M_Ad_Configs.M_Ad_BannerAtPage) b.IsActive = b.CurrentPage == expected;
    ads->CurrentLevel = -1;
    ads->banner().IsShowBannerAd = false;
    ui()->Enable_UIObj(id);
    EXPECT_EQ(ads->CurrentLevel, expected ? 1 : -1);
    EXPECT_EQ(ads->banner().IsShowBannerAd, expected.has_value());
  }
}

TEST_F(MenuTest, ButtonsSwitchPagesByName) {
  struct Step {
    const char* button;
    int page;
  };
  // The main menu's rate button opens the rate pop-up, not the rate prompt page: the prompt
  // is a page the menu is entered on.
  struct Visit {
    int entry;
    std::vector<Step> steps;
  } visits[] = {
      {1,
       {{"Btn_Settings", 2},
        {"Btn_Home", 1},
        {"Btn_Store", 3},
        {"Btn_Home", 1},
        {"Btn_FreeCash", 5},
        {"Btn_Home", 1},
        {"Btn_Play", 6},
        {"Btn_Home", 1}}},
      {7, {{"Btn_RateNo", 1}}},
      {7, {{"Btn_RateYes", 8}, {"Btn_Home", 1}}},
  };
  for (const Visit& v : visits) {
    MyGamePrefs::mi_UIPageEnableID = v.entry;
    open("F_Menu");
    ASSERT_EQ(shownPages(), std::vector<int>{v.entry});
    for (const Step& s : v.steps) {
      SCOPED_TRACE(std::to_string(v.entry) + " " + s.button);
      press(s.button);
      frames(40);
      EXPECT_EQ(shownPages(), std::vector<int>{s.page});
    }
  }
  // Reselecting the page on show keeps it up.
  ui()->Enable_UIObj(1);
  frames(40);
  EXPECT_EQ(shownPages(), std::vector<int>{1});
  EXPECT_NE(findButton("Btn_Play"), nullptr);
}

TEST_F(MenuTest, WelcomeBonusAdds500OnlyOnce) {
  setCoins(37);
  open("F_Menu");
  rr::MyGamePrefs::mi_UIPageEnableID = 1;
  press("Btn_Collect");
  EXPECT_EQ(coins(), 537) << "coins the player had stay theirs";
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::WelcomeBonus, 0), 1);
  EXPECT_EQ(textOf(menu()->Text_TotalCash.front()), "537");
  EXPECT_EQ(findButton("Btn_Collect"), nullptr) << "the gift card goes once collected";

  // A later visit shows no gift card at all.
  open("F_Menu");
  EXPECT_EQ(findButton("Btn_Collect"), nullptr);
}

TEST_F(MenuTest, CoinCountersShowTheStoredTotal) {
  setCoins(98765);
  open("F_Menu");
  ASSERT_GE(menu()->Text_TotalCash.size(), 3u);
  for (auto& t : menu()->Text_TotalCash) EXPECT_EQ(textOf(t), "98765");
}

TEST_F(MenuTest, SoundToggleFollowsTheSettingAndTheListener) {
  PlayerPrefs::SetInt("SoundStatus", 7);  // out of shape: counts as off
  open("F_Menu");
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_EQ(menu()->im_Sound->sprite, rr::UiIcons::SoundOff());
  press("Btn_Sound");  // any value other than 1 switches on
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 1);
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_EQ(menu()->im_Sound->sprite, rr::UiIcons::SoundOn());
  press("Btn_Sound");
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 0);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);

  // The settings page shows the one button that matches, and pressing it toggles.
  press("Btn_Settings");
  frames(40);
  EXPECT_EQ(findButton("Btn_SoundOn"), nullptr);
  press("Btn_SoundOff");
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 1);
  EXPECT_EQ(findButton("Btn_SoundOff"), nullptr);
  EXPECT_NE(findButton("Btn_SoundOn"), nullptr);
  // Buttons or tilt is a phone's choice; a desktop has its touch pedals there instead.
  EXPECT_EQ(findButton("Btn_Controls"), nullptr);
  EXPECT_NE(findButton("Btn_Pedals"), nullptr);
  engine::Application::platform = engine::RuntimePlatform::Android;
  open("F_Menu");
  press("Btn_Settings");
  frames(40);
  press("Btn_Controls");
  EXPECT_EQ(MyGamePrefs::_iControlls, 0);
  EXPECT_EQ(findButton("Btn_Pedals"), nullptr);
  engine::Application::platform = engine::RuntimePlatform::Desktop;
  engine::AudioListener::volume = 1.0f;
}

TEST_F(MenuTest, GarageAndLevelsLeaveThroughTheLoadingScene) {
  open("F_Menu");
  press("Btn_Upgrade");
  EXPECT_EQ(activeScene(), rr::LoadingManager::kLoadingScene);
  EXPECT_EQ(rr::LoadingManager::SceneName, "Upgrade");
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "Upgrade");
}

}  // namespace

namespace {

TEST_F(MenuTest, FromLaunchToTheRideByButtonNames) {
  rr::RegisterLaunchScene();
  engine::SceneManager::LoadScene(0);
  frames(2);
  // The first scene shows its loading display and counts the launch; the menu waits 3 s.
  ASSERT_EQ(activeScene(), "Launch");
  EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), 1);
  seconds(2.8f);
  EXPECT_EQ(activeScene(), "Launch");
  engine::GameObject* loading = engine::GameObject::Find("LoadingTxt");
  ASSERT_NE(loading, nullptr);
  std::string shown = loading->GetComponent<engine::Text>()->text;
  EXPECT_EQ(shown.rfind("Loading ", 0), 0u) << shown;
  EXPECT_EQ(shown.back(), '%') << shown;
  seconds(0.8f);
  EXPECT_EQ(activeScene(), "F_Menu");
  frames(60);
  // The first launch's welcome gift stays over the menu until it is taken.
  press("Btn_WelcomeClaim");
  press("Btn_Play");
  frames(40);
  press("Btn_Level1");
  seconds(3.0f);
  ASSERT_EQ(activeScene(), "Upgrade");
  frames(60);
  press("Btn_Play");
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "Forest");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Bike, -1), 0);
}

}  // namespace

namespace {

// Screen rectangles of the buttons a player can see in the active scene.
std::vector<std::pair<std::string, engine::Rect>> visibleButtons() {
  std::vector<std::pair<std::string, engine::Rect>> out;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
    engine::Rect r = b->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    if (r.width > 1 && r.height > 1) out.push_back({b->gameObject()->name, r});
  }
  return out;
}

// No button of the main menu or the garage sits on another or off the screen, at a wide
// and at a 4:3 screen; the welcome gift's line ends before its button.
TEST_F(MenuTest, ButtonsStayApartAndOnScreenAtWideAndSquareScreens) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetResolution(w, h);
    for (const char* scene : {"F_Menu", "Upgrade"}) {
      SCOPED_TRACE(scene);
      open(scene);
      auto buttons = visibleButtons();
      EXPECT_GE(buttons.size(), 6u);
      for (size_t i = 0; i < buttons.size(); ++i) {
        const engine::Rect& a = buttons[i].second;
        EXPECT_TRUE(a.xMin() >= 0 && a.yMin() >= 0 && a.xMax() <= w && a.yMax() <= h)
            << buttons[i].first << " leaves the screen";
        for (size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(a.Overlaps(buttons[j].second))
              << buttons[i].first << " overlaps " << buttons[j].first;
      }
    }
    open("F_Menu");
    engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* line = canvas->transform()->Find("Page_Menu/MenuBonus/Text");
    auto* collect = canvas->transform()->Find("Page_Menu/MenuBonus/Btn_Collect");
    ASSERT_TRUE(line && collect);
    auto* text = line->gameObject()->GetComponent<engine::Text>();
    auto* rt = line->gameObject()->GetComponent<engine::RectTransform>();
    float end = rt->screenRect().xMin() + text->preferredWidth() * rt->canvas()->scaleFactor();
    EXPECT_LT(end,
              collect->gameObject()->GetComponent<engine::RectTransform>()->screenRect().xMin());
  }
  engine::Screen::reset();
}

}  // namespace

namespace {

// A locked card shows its padlock on an opaque cover that hides the big number, and
// the list's window hides the scenery behind it.
TEST_F(MenuTest, LockedCardsHideTheirNumberAndTheListWindowIsOpaque) {
  PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 2);
  MyGamePrefs::mi_UIPageEnableID = 6;
  open("F_Menu");
  engine::Transform* content = engine::GameObject::Find("MenuCanvas")
                                   ->transform()
                                   ->Find("Page_LevelSelection/ListFrame/Viewport/Content");
  ASSERT_TRUE(content);
  auto* frame = content->parent()->parent()->gameObject()->GetComponent<engine::Image>();
  EXPECT_GE(frame->color.a, 0.9f);
  int locked = 0;
  for (int n = 1; n <= MyGamePrefs::kLevelCount; ++n) {
    engine::Transform* card = content->Find("Btn_Level" + std::to_string(n));
    ASSERT_TRUE(card);
    engine::Transform* lock = card->Find("Lock");
    ASSERT_TRUE(lock);
    if (!lock->gameObject()->activeInHierarchy()) continue;
    ++locked;
    EXPECT_EQ(lock->gameObject()->GetComponent<engine::Image>()->color.a, 1.0f) << n;
    engine::Rect cover = lock->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    engine::Rect number =
        card->Find("Number")->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(cover.xMin() <= number.xMin() && cover.xMax() >= number.xMax() &&
                cover.yMin() <= number.yMin() && cover.yMax() >= number.yMax())
        << "level " << n << "'s number shows beside its cover";
  }
  EXPECT_EQ(locked, MyGamePrefs::kLevelCount - 2);
}

// The loading display says "Loading" once, and its tip strip fades in with its text.
TEST_F(MenuTest, LoadingShowsOneCaptionAndTheTipFadesAsOne) {
  engine::SceneManager::LoadScene("Loading");
  frames(2);
  int captions = 0;
  for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
    if (t->gameObject()->activeInHierarchy() && t->text.find("Loading") != std::string::npos)
      ++captions;
  EXPECT_EQ(captions, 1);
  engine::Transform* strip =
      engine::GameObject::Find("LoadingCanvas")->transform()->Find("TipStrip");
  ASSERT_TRUE(strip);
  auto* group = strip->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_LT(group->alpha, 0.1f);
  seconds(1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
