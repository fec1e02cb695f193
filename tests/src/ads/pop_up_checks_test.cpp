/*
 * Drives the pop-ups through live scene objects: a page report goes in through
 * AdManager::RunActions, or through pointer presses on the menu's buttons, and the tests then look
 * at which pop-up objects are active. The fixture adds the framework's pop-ups to the services of
 * AdsTest, while stored preferences and the network switch supply the facts a report is judged by.
 * Frames are run between a report and the check of its pop-ups.
 */
#include "ads_fixture.h"
#include "engine/net/network.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "src/ads/session_n_page_nav_count_display.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "src/remote/menu_ad_page.h"
#include "src/rewards/gift_box_pop_up.h"
#include "src/rewards/rate_page.h"
#include "src/rewards/share_page.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"
#include "src/scenes/promotion_pages.h"
#include "src/scenes/reward_pages.h"

using engine::PlayerPrefs;

namespace rr::testing {
namespace {

// The pop-ups the reports may open, as the first scene carries them.
class PopUpChecksTest : public AdsTest {
 protected:
  // makeServices has to come before BuildFrameworkPopUps, since it sets the ads pointer passed on
  // here.
  void SetUp() override {
    AdsTest::SetUp();
    makeServices();
    BuildFrameworkPopUps(ads);
    frames(2);
  }
  // The offline switch is static and AdsTest::TearDown does not reset it, so a test that ended
  // while offline would leave it set for the next one.
  void TearDown() override {
    engine::Network::offline = false;
    AdsTest::TearDown();
  }
  template <class P>
  static bool open(const engine::Ref<P>& p) {
    // A pop-up that has not been built reads as closed.
    return p && p->gameObject()->activeSelf();
  }
  struct Shown {
    bool rate, share, gift, unlock;
    bool operator==(const Shown&) const = default;
  };
  static Shown shown() {
    return {open(RatePage::instance), open(SharePage::instance), open(GiftBoxPopUp::instance),
            open(WatchToUnlockPopUp::instance)};
  }
  static void closeAll() {
    if (RatePage::instance) RatePage::instance->gameObject()->SetActive(false);
    if (SharePage::instance) SharePage::instance->gameObject()->SetActive(false);
    if (GiftBoxPopUp::instance) GiftBoxPopUp::instance->gameObject()->SetActive(false);
    if (WatchToUnlockPopUp::instance) WatchToUnlockPopUp::instance->Close();
  }
};

TEST_F(PopUpChecksTest, OutcomePagesOpenTheConfiguredPopUps) {
  BuildRewardPages(*ads);
  frames(2);
  closeAll();
  ads->M_Ad_Configs.GiftBoxCoinsList = {100, 250};
  ads->M_Ad_Configs.RatingPopInLevels = {2, 5, 7};
  ads->M_Ad_Configs.SharingPopInLevels = {7, 50};
  ads->M_Ad_Configs.GiftPopInLevels = {5, 9};
  ads->M_Ad_Configs.WatchToUnlockPopList_LC = {9, 11};
  ads->M_Ad_Configs.WatchToUnlockPopList_LF = {4};
  struct Case {
    const char* name;
    PageType page;
    int level;
    const char* rated;
    int singleItemWatch;
    bool offline;
    Shown want;
  } cases[] = {
      {"rate level, not rated",
       PageType::LCPage,
       2,
       "false",
       0,
       false,
       {true, false, false, false}},
      {"rate level, rated", PageType::LCPage, 2, "true", 0, false, {false, false, false, false}},
      {"share level", PageType::LCPage, 50, "false", 0, false, {false, true, false, false}},
      {"both lists, not rated",
       PageType::LCPage,
       7,
       "false",
       0,
       false,
       {true, false, false, false}},
      {"both lists, rated", PageType::LCPage, 7, "true", 0, false, {false, true, false, false}},
      {"rate and gift", PageType::LCPage, 5, "false", 0, false, {true, false, true, false}},
      {"gift before unlock", PageType::LCPage, 9, "true", 0, false, {false, false, true, false}},
      {"unlock on a win", PageType::LCPage, 11, "true", 0, false, {false, false, false, true}},
      {"unlock held back", PageType::LCPage, 11, "true", 1, false, {false, false, false, false}},
      {"unlock on a fail", PageType::LFPage, 4, "true", 1, false, {false, false, false, true}},
      {"no list matches", PageType::LFPage, 2, "false", 0, false, {false, false, false, false}},
      {"offline", PageType::LCPage, 5, "false", 0, true, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both preferences are written for every row, because the store keeps its values from one row
    // to the next. A single-item watch of 1 holds the bike back on a win (level 11) but not on a
    // fail (level 4).
    PlayerPrefs::SetString("IsRated", c.rated);
    PlayerPrefs::SetInt("UpgradeSingleItemWatch", c.singleItemWatch);
    engine::Network::offline = c.offline;
    ads->RunActions(c.page, c.level, 0);
    frames(2);
    Shown s = shown();
    EXPECT_EQ(s.rate, c.want.rate);
    EXPECT_EQ(s.share, c.want.share);
    EXPECT_EQ(s.gift, c.want.gift);
    EXPECT_EQ(s.unlock, c.want.unlock);
    // A pop-up left open would count as shown in the next row.
    closeAll();
    engine::Network::offline = false;
  }
  // Gift levels without amounts to pay (a remote document may stop before them).
  ads->M_Ad_Configs.GiftBoxCoinsList.clear();
  // Level 9 is still on the gift list and opened the box in the loop, so the emptied amounts are
  // what keeps it shut now.
  ads->RunActions(PageType::LCPage, 9, 0);
  frames(2);
  EXPECT_FALSE(shown().gift);
}

TEST_F(PopUpChecksTest, TheThirdVisitOfTheLevelsOffersABikeAndTheCountersPersist) {
  RegisterMenuScene();
  RegisterLoadingScene();
  RegisterGarageScene();
  ads->M_Ad_Configs.WatchToUnlockPopList_LvlSelection = {3};
  // The services survive scene loads, so the list set on ads still applies on the levels page
  // reached from the menu.
  engine::SceneManager::LoadScene("F_Menu");
  frames(60);
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    EXPECT_FALSE(open(WatchToUnlockPopUp::instance));
    press("Btn_Play");
    frames(30);
    // The stored number is one ahead of the visit: it reads 2 after the first and 4 after the
    // third, while the list entry that opens the offer is 3.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsPageNavigationCount", 0), visit + 1);
    if (visit < 3) {
      press("Btn_Home");
      frames(30);
    }
  }
  EXPECT_TRUE(open(WatchToUnlockPopUp::instance));

  // The debug label shows the stored counter half a second after it first shows.
  engine::GameObject* label = engine::GameObject::Create("Counter");
  auto* text = label->AddComponent<engine::Text>();
  label->AddComponent<Session_N_PageNav_CountDisplay>()->pageType = PageType::LvlSelection;
  frames(20);
  EXPECT_EQ(text->text, "");
  // At 60 frames a second the first check falls at about a third of a second and the second at
  // about two thirds, on either side of the label's wait.
  frames(20);
  EXPECT_EQ(text->text, "PageNavigationCount=4");
}

TEST_F(PopUpChecksTest, TheMenuAdOpensOnceWithTheBannerHiddenThenTheMenuFollowsItsSwitch) {
  BuildPromotionPages();
  frames(2);
  // With the menu's banner switched off, the check below that none is requested would prove
  // nothing about the menu ad.
  ads->M_Ad_Configs.M_Ad_BannerAtPage[static_cast<size_t>(PageType::Menu)].IsActive = true;
  ads->MenuAdTexture = engine::Texture::White();
  auto banner = [] { return net().screen().bannerVisible; };
  ads->RunActions(PageType::Menu, 1, 0);
  EXPECT_TRUE(ads->popUps().IsMenuAdShown);
  EXPECT_TRUE(ads->banner().IsForceHideBannerAd);
  EXPECT_FALSE(ac->IsBannerAdRequested) << "no banner under the menu ad";
  // The ad counts as shown from the report on, while its page is given menuAdDelay and 0.2 seconds
  // more to open.
  seconds(ads->menuAdDelay + 0.2f);
  ASSERT_TRUE(MenuAdPage::instance);
  EXPECT_TRUE(MenuAdPage::instance->gameObject()->activeSelf());
  // Closing it reports the menu again: now the banner comes, and the ad stays shut.
  MenuAdPage::instance->Close();
  frames(1);
  EXPECT_FALSE(ads->banner().IsForceHideBannerAd);
  ASSERT_TRUE(until([&] { return banner(); }));
  ads->RunActions(PageType::Menu, 1, 0);
  // The whole delay is waited out again, since an earlier check could miss a page that was still
  // going to open.
  seconds(ads->menuAdDelay + 0.2f);
  EXPECT_FALSE(MenuAdPage::instance->gameObject()->activeSelf());
  EXPECT_TRUE(banner());
}

}  // namespace
}  // namespace rr::testing
