/*
 * Drives the reward pages as a player would, pressing named buttons and letting time run, then
 * checks coins, toasts, labels and which pages are on screen. What a menu visit offers depends on
 * two stored moments, so tests age those moments or move the reward clock before visiting again.
 * Amounts come from the shared ad manager, which tests set after launch() and before the claim.
 * Pages open with timed effects, so a button can be pressed only after enough seconds have run.
 * The second fixture first waits for a preloaded video, which its tests then finish, close early
 * or leave unused.
 */
#include <chrono>

#include "engine/platform/address_opener.h"
#include "engine/render/texture.h"
#include "engine/services/share_sheet.h"
#include "engine/ui/button.h"
#include "rewards_fixture.h"
#include "src/menus/menu_handler.h"
#include "src/menus/ui_handler.h"
#include "src/remote/menu_ad_page.h"
#include "src/rewards/coins_added_pop_up.h"
#include "src/rewards/daily_gift_page.h"
#include "src/rewards/gift_box_pop_up.h"
#include "src/rewards/offline_earnings_page.h"
#include "src/rewards/rate_page.h"
#include "src/rewards/reward_offers.h"
#include "src/rewards/share_page.h"
#include "src/rewards/welcome_gift_page.h"
#include "src/services/native_share_handler.h"

using namespace std::chrono_literals;
using engine::PlayerPrefs;
using rr::AdManager;
using rr::RewardOffers;
using Offer = RewardOffers::Offer;

namespace {

TEST_F(RewardsTest, WelcomeGiftOnTheFirstLaunchOnlyPaysOnceAndKeepsTheMenu) {
  launch();
  // The menu came in under the gift, which waits for the player.
  ASSERT_TRUE(showing("WelcomeGiftPage"));
  // Kept as a plain pointer so that the comparison after the claim can tell the same menu from a
  // newly loaded one.
  rr::UI_Handler* menu = rr::UI_Handler::_instance;
  ASSERT_TRUE(menu);
  // Set after the launch has already opened the gift page, so the claim must pay the current
  // value: 20 + 500 = 520.
  AdManager::instance->WelcomeGiftReward = 500;
  setCoins(20);
  press("Btn_WelcomeClaim");
  EXPECT_EQ(coins(), 520);
  EXPECT_FALSE(showing("WelcomeGiftPage"));
  EXPECT_EQ(textOf(rr::MenuHandler::_instance->Text_TotalCash.front()), "520");
  // A second claim pays nothing.
  rr::WelcomeGiftPage::instance->claimBtnClick();
  EXPECT_EQ(coins(), 520);
  seconds(4);
  EXPECT_EQ(rr::UI_Handler::_instance.get(), menu) << "the menu was loaded again";
  // No reward page on the first launch's menu.
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::WelcomeGiftShowing);

  // The second launch within one test is what makes this no longer the first, so neither the gift
  // nor another offer may appear.
  launch();
  EXPECT_FALSE(showing("WelcomeGiftPage"));
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::None);
}

TEST_F(RewardsTest, MenuOffersOfflineEarningsFirstAndTheDailyGiftOnTheNextVisit) {
  launch();
  press("Btn_WelcomeClaim");
  AdManager::instance->OfflineBonus_Hour = 200;
  AdManager::instance->DailyBonus = 1000;
  // With no bonus, the coins paid are exactly the amount on the page.
  AdManager::instance->RewardToWatchAnotherVideo = 0;
  setCoins(0);
  // Both moments a day and an hour old: the offline page wins this visit.
  rr::DateController::MoveClock(25h);
  visitMenu();
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::OfflineEarnings);
  EXPECT_TRUE(showing("OfflineEarningsPage"));
  EXPECT_FALSE(showing("DailyGiftPage"));
  // 25 hours at 200 would be 5000, but no more than five hours count, which gives 1000.
  EXPECT_EQ(textAt("OfflineEarningsPage/PopUp/AmountRow/Amount"), "1000");
  press("Btn_OfflineClaim");
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(toast(), "1000 coins added successfully");
  seconds(2);
  EXPECT_FALSE(showing("OfflineEarningsPage"));
  // Back to the main page in the same visit: nothing more.
  press("Btn_Settings");
  seconds(1);
  press("Btn_Home");
  seconds(2);
  // One visit brings at most one reward page, even though the daily gift is due as well.
  EXPECT_FALSE(showing("DailyGiftPage"));

  visitMenu();
  // The daily moment is still over a day old, and the offline page, claimed on the last visit, no
  // longer comes before it.
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::DailyGift);
  EXPECT_TRUE(showing("DailyGiftPage"));
  EXPECT_EQ(textAt("DailyGiftPage/PopUp/AmountRow/Amount"), "1000");
  press("Btn_DailyClaim");
  EXPECT_EQ(coins(), 2000);
  EXPECT_EQ(toast(), "1000 coins added successfully");
  seconds(2);
  EXPECT_FALSE(showing("DailyGiftPage"));

  visitMenu();
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::None);
}

TEST_F(RewardsTest, TheVisitThatBringsTheMenuAdHasItsRewardPageAfterTheAd) {
  launch();
  press("Btn_WelcomeClaim");
  AdManager::instance->M_Ad_Configs.IsMenuAdOn = 1;
  // The menu ad gets its switch and a small picture directly, so no download is needed.
  AdManager::instance->MenuAdTexture = std::make_shared<engine::Texture>(4, 4);
  // The first argument ages the offline moment, the second the daily one. Here both rewards are
  // due.
  ageMoments(3h, 30h);
  visitMenu();
  auto menuAd = [] { return rr::MenuAdPage::instance->gameObject()->activeInHierarchy(); };
  EXPECT_TRUE(menuAd()) << "the menu ad first";
  // The offer is already chosen on arrival; only showing its page waits for the ad to close.
  EXPECT_EQ(RewardOffers::instance->visitOffer(), Offer::OfflineEarnings);
  EXPECT_FALSE(showing("OfflineEarningsPage"));
  seconds(5);
  EXPECT_FALSE(showing("OfflineEarningsPage")) << "on screen with the menu ad";
  press("Btn_MenuAdClose");
  frames(2);
  EXPECT_TRUE(showing("OfflineEarningsPage"));
  // Three whole hours at 200 each; this test leaves the hourly rate as the ad manager has it.
  EXPECT_EQ(textAt("OfflineEarningsPage/PopUp/AmountRow/Amount"), "600");
  // The menu ad comes once a run: the next visit's reward page comes at once.
  rr::OfflineEarningsPage::Instance->Close();
  // Only the daily gift is due now, so the offline page can't take this visit.
  ageMoments(0h, 30h);
  visitMenu();
  EXPECT_FALSE(menuAd());
  EXPECT_TRUE(showing("DailyGiftPage"));
}

TEST_F(RewardsTest, OfflineOfferCountsWholeHoursAway) {
  launch();
  press("Btn_WelcomeClaim");
  AdManager::instance->OfflineBonus_Hour = 200;
  struct Case {
    double hours;
    const char* shown;  // nullptr: no offer
  } cases[] = {{0.99, nullptr}, {2.9, "400"}, {3.0, "600"}, {7.0, "1000"}, {1e9, "1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    // A billion hours reach before the calendar's start: away since the year 1.
    using rr::DateController;
    // A billion hours is 3.6e19 ticks of 100 ns, more than a signed 64-bit count can hold, so the
    // conversion used for the other cases can't be used here.
    auto age =
        c.hours > 1e6
            ? DateController::Now() -
                  DateController::Moment(DateController::TimeSpan(-DateController::kUnixEpochTicks))
            : std::chrono::duration_cast<DateController::TimeSpan>(
                  std::chrono::duration<double, std::ratio<3600>>(c.hours));
    // A fresh daily moment keeps the daily gift out, so a case without an offline offer shows no
    // page at all.
    ageMoments(age, 0h);
    visitMenu();
    ASSERT_EQ(showing("OfflineEarningsPage"), c.shown != nullptr);
    EXPECT_FALSE(showing("DailyGiftPage"));
    if (!c.shown) continue;
    EXPECT_EQ(textAt("OfflineEarningsPage/PopUp/AmountRow/Amount"), c.shown);
    // Closed without a claim; the next round sets both moments again, so nothing carries over.
    rr::OfflineEarningsPage::Instance->Close();
  }
}

TEST_F(RewardsTest, OneClaimPerOpening) {
  launch();
  press("Btn_WelcomeClaim");
  AdManager::instance->DailyBonus = 1000;
  AdManager::instance->RewardToWatchAnotherVideo = 50;
  ageMoments(0h, 30h);
  visitMenu();
  ASSERT_TRUE(showing("DailyGiftPage"));
  // Cleared after the visit so that the totals below consist of this page's payments only.
  setCoins(0);
  press("Btn_DailyClaim");
  // The daily 1000 plus the bonus of 50, paid in one sum and named as one sum in the toast.
  EXPECT_EQ(coins(), 1050) << "the bonus rides on top";
  EXPECT_EQ(toast(), "1050 coins added successfully");
  // Neither claim can be pressed any more.
  EXPECT_EQ(findButton("Btn_DailyClaim"), nullptr);
  EXPECT_EQ(findButton("Btn_DailyClaim2x"), nullptr);
  EXPECT_EQ(coins(), 1050);
  EXPECT_TRUE(showing("DailyGiftPage/PopUp/CoinEffect"));
  seconds(1.6f);
  EXPECT_FALSE(showing("DailyGiftPage"));
  // The next opening offers again, and closes on its own 1.5 s after its own claim.
  rr::DailyGiftPage::Instance->Open();
  seconds(1.5f);
  press("Btn_DailyClaim");
  // A second full payment of 1050 on top of the first, so the block on claiming lasts only for one
  // opening.
  EXPECT_EQ(coins(), 2100);
}

TEST_F(RewardsTest, CoinsAddedThanksByKindAndTheBonusIsNotDoubled) {
  launch();
  auto* pop = rr::CoinsAddedPopUp::instance.get();
  ASSERT_TRUE(pop);
  using K = rr::RewardDescType;
  struct Case {
    // A plain int, so that values such as 99 can be cast to the kind and tried too.
    int kind;
    const char* desc;
  } cases[] = {{1, "Thank you for Watching!"},
               {0, "Thank you for Watching!"},
               {2, "Thank you for Sharing!"},
               {3, "Thank you for Rating!"},
               {5, "Claim your gift."},
               {99, "Claim your gift."},
               {4, ""},
               {6, ""}};
  for (const Case& c : cases) {
    // Opened again without closing in between, so each opening must replace the text and amount of
    // the last.
    pop->Open(123, static_cast<K>(c.kind));
    EXPECT_EQ(textAt("CoinsAddedPopUp/PopUp/Desc"), c.desc) << "kind " << c.kind;
    EXPECT_EQ(textAt("CoinsAddedPopUp/PopUp/AmountRow/Amount"), "123");
  }
  AdManager::instance->RewardToWatchAnotherVideo = 50;
  setCoins(0);
  pop->Open(500, K::Gift);
  // The plain claim grows in last, 2.5 s after the opening.
  seconds(1.0f);
  EXPECT_EQ(findButton("Btn_CoinsClaim"), nullptr);
  // Brings the time since opening to 3.2 seconds, past the 2.5 at which the plain claim is ready.
  seconds(2.2f);
  press("Btn_CoinsClaim");
  EXPECT_EQ(coins(), 550);
  EXPECT_EQ(toast(), "550 coins added successfully");
  // The plain claim closes the pop-up at once, unlike the doubled claim, which leaves it up for a
  // moment.
  EXPECT_FALSE(showing("CoinsAddedPopUp"));
}

TEST_F(RewardsTest, StarsShowTheChoiceMadeAndItsButton) {
  launch();
  auto* rate = rr::RatePage::instance.get();
  auto filled = [&] {
    int n = 0;
    // Empty slots are skipped, and each active star adds one.
    for (auto& s : rate->FillStars) n += s && s->activeSelf();
    return n;
  };
  // Both buttons at once would read "ratethanks", which no step expects, so this also checks that
  // only one shows.
  auto choice = [&] {
    return std::string(rate->RateBtn->activeSelf() ? "rate" : "") +
           (rate->ThankYouBtn->activeSelf() ? "thanks" : "");
  };
  rate->Open();
  seconds(0.5f);
  EXPECT_EQ(filled(), 0);
  EXPECT_EQ(choice(), "");
  struct Step {
    int stars;
    int filled;
    // Four stars or more lead to the store button, three or fewer to the thank-you button. The
    // steps go up and down, so stars must also empty again.
    const char* shown;
  } steps[] = {{4, 4, "rate"}, {3, 3, "thanks"}, {5, 5, "rate"},   {2, 2, "thanks"},
               {9, 5, "rate"}, {0, 1, "thanks"}, {-4, 1, "thanks"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.stars);
    // Only stars 1 to 5 have a button. Other values go straight to the handler, which must bring
    // them into range: 9 fills five stars, 0 and -4 fill one.
    if (s.stars >= 1 && s.stars <= 5)
      press("Btn_Star" + std::to_string(s.stars));
    else
      rate->StarClick(s.stars);
    EXPECT_EQ(filled(), s.filled);
    EXPECT_EQ(choice(), s.shown);
  }
  // A new opening starts empty.
  rate->Open();
  EXPECT_EQ(filled(), 0);
  EXPECT_EQ(choice(), "");
}

TEST_F(RewardsTest, NotNowLeavesBeforeAnyStarAndTheEmptySlotAsksForOne) {
  launch();
  auto* rate = rr::RatePage::instance.get();
  rate->Open();
  seconds(0.6f);
  EXPECT_TRUE(rate->ChooseHint->activeSelf());
  press("Btn_Star2");
  EXPECT_FALSE(rate->ChooseHint->activeSelf()) << "the thank-you button has its place";
  // Opening again must bring the hint back after a star has hidden it.
  rate->Open();
  seconds(0.6f);
  EXPECT_TRUE(rate->ChooseHint->activeSelf());
  press("Btn_RateNotNow");
  EXPECT_FALSE(showing("RatePage"));
  EXPECT_EQ(PlayerPrefs::GetString("IsRated", "false"), "false") << "leaving is not rating";
}

TEST_F(RewardsTest, RatingTurnsTheListeningRateButtonOffAtOnce) {
  launch();
  press("Btn_WelcomeClaim");
  seconds(1);
  int calls = 0;
  // The listener refers to a local counter, so it is removed below before the counter goes out of
  // scope.
  int listener = rr::RatePage::RateSuccessCallBack.Add([&] { ++calls; });
  press("Btn_Rate");
  seconds(0.6f);
  ASSERT_TRUE(showing("RatePage"));
  // Two stars bring up the thank-you button, so this rating never goes to the store.
  press("Btn_Star2");
  press("Btn_RateThanks");
  rr::RatePage::RateSuccessCallBack.Remove(listener);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PlayerPrefs::GetString("IsRated"), "true");
  EXPECT_FALSE(showing("RatePage"));
  EXPECT_EQ(findButton("Btn_Rate"), nullptr) << "still answering after the rating";
  // A later menu starts with it off.
  visitMenu();
  EXPECT_EQ(findButton("Btn_Rate"), nullptr);
}

TEST_F(RewardsTest, GiftBoxNeedsAmountsAndClosesWithNoThanks) {
  launch();
  auto* box = rr::GiftBoxPopUp::instance.get();
  // With no amounts to draw from, Open() must leave the box closed.
  AdManager::instance->M_Ad_Configs.GiftBoxCoinsList.clear();
  box->Open();
  EXPECT_FALSE(showing("GiftBoxPopUp"));
  AdManager::instance->M_Ad_Configs.GiftBoxCoinsList = {250, 500};
  box->Open();
  EXPECT_TRUE(showing("GiftBoxPopUp"));
  seconds(0.8f);
  EXPECT_EQ(findButton("Btn_GiftNoThanks"), nullptr) << "out of reach for 1.5 s";
  // Makes 2.3 seconds since opening, past the 1.5 that the button stays out of reach.
  seconds(1.5f);
  press("Btn_GiftNoThanks");
  EXPECT_FALSE(showing("GiftBoxPopUp"));
}

TEST_F(RewardsTest, SharingMarksTheShareAndOpensTheSheet) {
  launch();
  press("Btn_WelcomeClaim");
  // Clears any earlier sheet, so the one found below comes from this press.
  engine::ShareSheet::Reset();
  AdManager::instance->ShowSharePopUp();
  seconds(0.6f);
  press("Btn_Share");
  EXPECT_EQ(PlayerPrefs::GetString("IsFBShared"), "true");
  EXPECT_FALSE(showing("SharePage"));
  // Fatal, because the next check dereferences the result.
  ASSERT_TRUE(engine::ShareSheet::last());
  EXPECT_EQ(engine::ShareSheet::last()->text,
            std::string("All New Exciting Game\n") + rr::NativeShareHandler::StoreLink());

  // Counted as shared even when no sheet can open.
  PlayerPrefs::DeleteKey("IsFBShared");
  engine::ShareSheet::Reset();
  engine::Destroy(rr::NativeShareHandler::Instance.get());
  // Gives the destruction a frame to take effect before the page is used again.
  frames(1);
  AdManager::instance->ShowSharePopUp();
  seconds(0.6f);
  press("Btn_Share");
  EXPECT_EQ(PlayerPrefs::GetString("IsFBShared"), "true");
  EXPECT_FALSE(engine::ShareSheet::last());
}

TEST_F(RewardsTest, ClosingTheSharePageWritesNothing) {
  launch();
  rr::SharePage::instance->Open();
  seconds(1.0f);
  EXPECT_EQ(findButton("Btn_ShareClose"), nullptr) << "out of reach for 2.5 s";
  seconds(2.2f);
  press("Btn_ShareClose");
  EXPECT_FALSE(showing("SharePage"));
  // Checks for the key itself, since even a stored "false" would be a write.
  EXPECT_FALSE(PlayerPrefs::HasKey("IsFBShared"));
}

}  // namespace

namespace {

// Videos the way a player gets them: the page's button, the ad manager, the adapter and
// the desktop network, with the test in front of the screen.
class RewardVideoTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    launch();
    press("Btn_WelcomeClaim");
    AdManager::instance->DailyBonus = 1000;
    AdManager::instance->RewardToWatchAnotherVideo = 0;
    // Waits for the first preloaded video, since the tests below start by playing one or by
    // opening pages that offer it.
    ASSERT_TRUE(until(videoReady)) << "no video was preloaded";
    // Removes the welcome gift's coins, so the tests count from zero.
    setCoins(0);
  }
  static rr::DailyGiftPage* daily() { return rr::DailyGiftPage::Instance; }
  static void openDaily() {
    // A failure here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(until(videoReady));
    daily()->Open();
    // Time for the claim buttons to become pressable.
    seconds(1.5f);
  }
};

TEST_F(RewardVideoTest, DailyGiftDoubledOnlyByAWatchedVideo) {
  openDaily();
  press("Btn_DailyClaim2x");
  watch(Viewer::CloseEarly);
  EXPECT_EQ(coins(), 0) << "a video closed early pays nothing";
  EXPECT_TRUE(showing("DailyGiftPage"));
  EXPECT_FALSE(daily()->Claimed());

  // The first video is used up although it paid nothing, so the second try needs another one
  // loaded.
  ASSERT_TRUE(until(videoReady));
  press("Btn_DailyClaim2x");
  watch(Viewer::Finish);
  // The daily 1000 doubled. An early close must leave the page unclaimed, or this second press
  // could not pay.
  EXPECT_EQ(coins(), 2000);
  EXPECT_EQ(toast(), "2000 coins added successfully");
  seconds(1.6f);
  EXPECT_FALSE(showing("DailyGiftPage"));
}

TEST_F(RewardVideoTest, NoVideoReadyGrantsNothingAndThePageStays) {
  // The loaded video goes to a first claim; every load after it fails.
  engine::Settings::setStringList("ads.faults", {"failLoad"});
  // Passes the fault to the running network after SetUp() has preloaded a video, so that one still
  // plays and later loads fail.
  net().applySettings();
  openDaily();
  press("Btn_DailyClaim2x");
  watch(Viewer::Finish);
  ASSERT_EQ(coins(), 2000);
  // Lets the claimed page close before it is opened again.
  seconds(2);
  daily()->Open();
  seconds(1.5f);
  press("Btn_DailyClaim2x");
  EXPECT_EQ(toast(), "Reward ad not available now");
  seconds(1);
  EXPECT_FALSE(videoOnScreen());
  EXPECT_EQ(coins(), 2000);
  EXPECT_TRUE(showing("DailyGiftPage"));
  // The plain claim still answers.
  press("Btn_DailyClaim");
  EXPECT_EQ(coins(), 3000);
}

TEST_F(RewardVideoTest, GiftBoxPaysOneOfItsAmountsThroughTheCoinsAddedPopUp) {
  // A reference to the ad manager's own list, so the assignment changes what the box draws from.
  auto& list = AdManager::instance->M_Ad_Configs.GiftBoxCoinsList;
  list = {250, 500, 750};
  auto* box = rr::GiftBoxPopUp::instance.get();
  // Closed early: the box stays for another try, nothing else opens.
  box->Open();
  seconds(0.5f);
  press("Btn_GiftOpen");
  watch(Viewer::CloseEarly);
  EXPECT_TRUE(showing("GiftBoxPopUp"));
  EXPECT_FALSE(showing("CoinsAddedPopUp"));

  // The amount may differ from draw to draw, so several rounds are checked. The first one uses the
  // box still open from the video closed early.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) box->Open();
    seconds(0.5f);
    ASSERT_TRUE(until(videoReady));
    press("Btn_GiftOpen");
    watch(Viewer::Finish);
    EXPECT_FALSE(showing("GiftBoxPopUp"));
    ASSERT_TRUE(showing("CoinsAddedPopUp"));
    EXPECT_EQ(textAt("CoinsAddedPopUp/PopUp/Desc"), "Claim your gift.");
    int offered = rr::CoinsAddedPopUp::instance->gotCoins;
    EXPECT_TRUE(offered == 250 || offered == 500 || offered == 750) << offered;
    EXPECT_EQ(textAt("CoinsAddedPopUp/PopUp/AmountRow/Amount"), std::to_string(offered));
    // Closed without claiming, which is why the coins must still be 0 after the rounds.
    rr::CoinsAddedPopUp::instance->Close();
  }
  EXPECT_EQ(coins(), 0) << "the box itself pays nothing";
}

TEST_F(RewardVideoTest, CoinsAddedDoublesTheAmountButNotTheBonus) {
  AdManager::instance->RewardToWatchAnotherVideo = 50;
  rr::CoinsAddedPopUp::instance->Open(500, rr::RewardDescType::Gift);
  seconds(1.0f);
  press("Btn_CoinsClaim2x");
  watch(Viewer::Finish);
  // Twice 500 plus the bonus once. Doubling the bonus as well would give 1100.
  EXPECT_EQ(coins(), 1050);
  EXPECT_EQ(toast(), "1050 coins added successfully");
  EXPECT_TRUE(showing("CoinsAddedPopUp"));
  EXPECT_EQ(findButton("Btn_CoinsClaim2x"), nullptr) << "one claim per opening";
  // The doubled claim closes the pop-up after a short delay, not at once.
  seconds(0.6f);
  EXPECT_FALSE(showing("CoinsAddedPopUp"));
}

TEST_F(RewardVideoTest, RatingInTheStoreOpensItsAddress) {
  rr::RatePage::instance->Open();
  seconds(0.6f);
  // Four stars are enough to bring up the store button.
  press("Btn_Star4");
  press("Btn_RateStore");
  EXPECT_EQ(engine::AddressOpener::lastOpened(), "market://details?id=com.harborlane.ringrider");
  // The rating is recorded on the press itself, without waiting for any answer from the store.
  EXPECT_EQ(PlayerPrefs::GetString("IsRated"), "true");
  EXPECT_FALSE(showing("RatePage"));
}

}  // namespace
