/*
 * Runs the decisions of PlacementPolicy without a scene or an ad network: each test puts a table
 * of rows through one method and compares the plain values that come back. The tests that need a
 * configuration start from resetRecord, change the few fields a row depends on and build a policy
 * from the result. Facts of the moment, such as being online or having rated, go in as arguments,
 * so no row depends on another.
 */
#include "src/ads/placement_policy.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/log.h"

namespace rr {
namespace {

using PopUp = PlacementPolicy::PopUp;
using Move = PlacementPolicy::BannerMove;

// The record as a launch has it before any remote configuration: the reset's values.
Ad_Configs resetRecord() {
  engine::Log::setEcho(false);
  Ad_Configs c;
  c.InitValues();
  engine::Log::setEcho(true);
  return c;
}

// The action's enum value is its index in M_Ad_ButtonAction, so the entries have to keep the
// enum's order.
void activate(Ad_Configs& c, Actiontype a, bool on = true) {
  c.M_Ad_ButtonAction[static_cast<size_t>(a)].IsActive = on;
}

// Precedence shows at the levels where two lists meet: 7 is on the rating and sharing lists, 5 on
// rating and gift, 9 on gift and bike. Rating beats sharing until the player has rated, rating and
// gift open together, and the gift beats the bike.
TEST(PlacementPolicyTest, PageReportsDecideRequestsBannersAndPopUps) {
  using Facts = PlacementPolicy::PageFacts;
  const Facts none;
  Facts offline, rated, held, picture, pictureShown;
  offline.online = false;
  rated.rated = true;
  held.unlockOfferHeld = true;
  picture.menuAdPicture = pictureShown.menuAdPicture = true;
  pictureShown.menuAdShown = true;
  Facts pictureOffline = picture;
  pictureOffline.online = false;
  auto visit = [](int n, Facts f = {}) {
    f.visit = n;
    return f;
  };
  // Every list on levels of its own, two of them shared.
  Ad_Configs base = resetRecord();
  activate(base, Actiontype::Menu_Play);
  activate(base, Actiontype::LvlSelection_Play);
  // With 3 as the first level, a ride on level 2 already expects a request, one level ahead, and a
  // ride on level 1 expects none.
  base.AdStartFromlvl = 3;
  base.RatingPopInLevels = {2, 5, 7};
  base.SharingPopInLevels = {7, 50};
  base.GiftPopInLevels = {5, 9};
  base.WatchToUnlockPopList_LC = {9, 11};
  base.WatchToUnlockPopList_LF = {4};
  base.WatchToUnlockPopList_LvlSelection = {3};
  base.WatchToUnlockPopList_Upgrade = {2};
  // Ads off stops the interstitial request but not the pop-ups: the levels page still offers the
  // bike on visit 3.
  auto adsOff = [](Ad_Configs& c) { c.IsAdsOn = 0; };
  auto menuAdOff = [](Ad_Configs& c) { c.IsMenuAdOn = 0; };
  struct Want {
    bool request, banner;
    std::optional<bool> forceHide;
    std::vector<PopUp> popUps;
  };
  // An empty optional is not equal to false, so a row with this value fails if the policy touches
  // the suppression at all, even to lift it.
  const std::optional<bool> same;  // the suppression stays as it is
  using enum PageType;
  using enum PopUp;
  struct Case {
    const char* name;
    PageType page;
    int level;
    Facts facts;
    Want want;
    std::function<void(Ad_Configs&)> edit = {};
  } cases[] = {
      {"pause: the reset's only banner", Pause, 1, none, {false, true, same, {}}},
      {"settings", Settings, 1, none, {false, false, same, {}}},
      {"menu: prepared for its play", Menu, 1, none, {true, false, false, {}}},
      {"menu ad, no banner under it", Menu, 1, picture, {true, false, true, {MenuAd}}},
      {"menu ad once a run", Menu, 1, pictureShown, {true, false, false, {}}},
      {"menu ad offline too", Menu, 1, pictureOffline, {true, false, true, {MenuAd}}},
      {"menu ad switched off", Menu, 1, picture, {true, false, false, {}}, menuAdOff},
      {"menu, ads off", Menu, 1, none, {false, false, false, {}}, adsOff},
      {"ride, the level before the first", InGame, 2, none, {true, false, false, {}}},
      {"ride, two levels before", InGame, 1, none, {false, false, false, {}}},
      {"ride, ads off", InGame, 5, none, {false, false, false, {}}, adsOff},
      {"levels: the listed visit", LvlSelection, 1, visit(3), {true, false, same, {WatchToUnlock}}},
      {"levels: another visit", LvlSelection, 1, visit(2), {true, false, same, {}}},
      {"levels: held back", LvlSelection, 1, visit(3, held), {true, false, same, {}}},
      {"levels: offline", LvlSelection, 1, visit(3, offline), {true, false, same, {}}},
      {"levels, ads off", LvlSelection, 1, visit(3), {false, false, same, {WatchToUnlock}}, adsOff},
      {"garage: its own list", Upgrade, 1, visit(2), {false, false, same, {WatchToUnlock}}},
      {"garage: not the levels' list", Upgrade, 1, visit(3), {false, false, same, {}}},
      {"win: rate", LCPage, 2, none, {false, false, same, {RatePage}}},
      {"win: rated already", LCPage, 2, rated, {false, false, same, {}}},
      {"win: share", LCPage, 50, none, {false, false, same, {SharePage}}},
      {"win: both lists, not rated", LCPage, 7, none, {false, false, same, {RatePage}}},
      {"win: both lists, rated", LCPage, 7, rated, {false, false, same, {SharePage}}},
      {"win: rate, then the gift", LCPage, 5, none, {false, false, same, {RatePage, GiftBox}}},
      {"win: the gift before the bike", LCPage, 9, none, {false, false, same, {GiftBox}}},
      {"win: the bike", LCPage, 11, none, {false, false, same, {WatchToUnlock}}},
      {"win: the bike held back", LCPage, 11, held, {false, false, same, {}}},
      {"win: not the fail's list", LCPage, 4, none, {false, false, same, {}}},
      {"win offline", LCPage, 5, offline, {false, false, same, {}}},
      {"fail: the bike, held back or not", LFPage, 4, held, {false, false, same, {WatchToUnlock}}},
      {"fail: neither rate nor gift", LFPage, 5, none, {false, false, same, {}}},
      {"fail offline", LFPage, 4, offline, {false, false, same, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy for each row keeps an edit such as adsOff from reaching the rows after it.
    Ad_Configs config = base;
    // Rows without an edit hold an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.edit) c.edit(config);
    PlacementPolicy::PageDecision d = PlacementPolicy(config).OnPage(c.page, c.level, c.facts);
    EXPECT_EQ(d.requestInterstitial, c.want.request);
    EXPECT_EQ(d.bannerWanted, c.want.banner);
    EXPECT_EQ(d.forceHideBanner, c.want.forceHide);
    // The vectors compare by order as well as content: on level 5 the rate page has to come before
    // the gift box.
    EXPECT_EQ(d.popUps, c.want.popUps);
    // Not a column of the table because it follows from the page alone: a report from another page
    // than the menu cancels a menu ad still waiting to open.
    EXPECT_EQ(d.cancelPendingMenuAd, c.page != PageType::Menu);
  }
}

// Preloading and showing are decided separately: Menu_Play, off in the reset record, still expects
// a preload on the first report, and Lvl_Win expects its interstitial even while the remote
// configuration is pending.
TEST(PlacementPolicyTest, ActionReportsShowOnSwitchedActionsAndPreloadTheFirstVideo) {
  using enum Actiontype;
  auto adBreak = [](Ad_Configs& c) { c.IsRwdAdBreakEnabled = 1; };
  auto launchOn = [](Ad_Configs& c) { activate(c, Launch_Ad); };
  auto winOff = [](Ad_Configs& c) { activate(c, Lvl_Win, false); };
  const PlacementPolicy::ActionFacts first{true, false}, later{true, true}, remotePending{};
  struct Want {
    bool preload, show, switchOff;
  };
  struct Case {
    const char* name;
    Actiontype action;
    PlacementPolicy::ActionFacts facts;
    Want want;
    std::function<void(Ad_Configs&)> edit = {};
  } cases[] = {
      {"win, the first report", Lvl_Win, first, {true, true, false}},
      {"fail, preloaded already", Lvl_Fail, later, {false, true, false}},
      {"an action switched off still preloads", Menu_Play, first, {true, false, false}},
      {"the remote configuration on its way", Lvl_Win, remotePending, {false, true, false}},
      {"ad-break mode preloads nothing", Lvl_Win, first, {false, true, false}, adBreak},
      {"the launch: one attempt", Launch_Ad, later, {false, true, true}, launchOn},
      {"the launch switched off", Launch_Ad, later, {false, false, false}},
      {"a win switched off", Lvl_Win, later, {false, false, false}, winOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ad_Configs config = resetRecord();
    if (c.edit) c.edit(config);
    PlacementPolicy::ActionDecision d = PlacementPolicy(config).OnAction(c.action, c.facts);
    EXPECT_EQ(d.preloadVideo, c.want.preload);
    EXPECT_EQ(d.showInterstitial, c.want.show);
    EXPECT_EQ(d.switchOffAction, c.want.switchOff);
  }
}

// Both limits are inclusive. With the last ad at 100 and a delay of 60, 159.9 is too early and 160
// is due; with a start level of 3, level 2 is refused and level 3 passes.
TEST(PlacementPolicyTest, AnInterstitialIsDueAfterTheDelayFromTheFirstLevel) {
  struct Case {
    float last;
    int delay, startLevel;
    float now;
    int level;
    bool due;
  } cases[] = {
      {-60.0f, 60, 0, 0.0f, 1, true},  // the reset: the first may show at once
      {-60.0f, 60, 0, -0.01f, 1, false},
      {100.0f, 60, 0, 159.9f, 1, false},  // within the delay
      {100.0f, 60, 0, 160.0f, 1, true},
      {100.0f, 10, 3, 500.0f, 2, false},  // below the first level that shows
      {100.0f, 10, 3, 500.0f, 3, true},
  };
  for (const Case& c : cases) {
    Ad_Configs config = resetRecord();
    config.LastAdShownTime = c.last;
    config.AdDelay = c.delay;
    config.AdStartFromlvl = c.startLevel;
    EXPECT_EQ(PlacementPolicy(config).InterstitialDue(c.now, c.level), c.due)
        << "last " << c.last << " delay " << c.delay << " now " << c.now << " level " << c.level;
  }
}

// A page that wants the banner and is not suppressed gets Show if the banner is loaded, even when
// it is already showing, and Request if not. Otherwise a banner that is loaded or showing gets
// Hide, and with neither the answer is Keep, so a suppressed page starts no request.
TEST(PlacementPolicyTest, TheBannerFollowsThePageUnlessSuppressed) {
  struct Case {
    bool wanted, forceHidden, loaded, showing;
    Move move;
  } cases[] = {
      {true, false, true, false, Move::Show},     {true, false, true, true, Move::Show},
      {true, false, false, false, Move::Request}, {true, true, false, false, Move::Keep},
      {true, true, true, true, Move::Hide},       {false, false, true, false, Move::Hide},
      {false, false, false, true, Move::Hide},    {false, false, false, false, Move::Keep},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacementPolicy::Banner(c.wanted, c.forceHidden, c.loaded, c.showing), c.move)
        << c.wanted << c.forceHidden << c.loaded << c.showing;
}

}  // namespace
}  // namespace rr
