#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "src/ads/social_btns_controller.h"
#include "tests/src/ads/pages_fixture.h"

using namespace engine;
using namespace rr;

namespace {

class SocialTest : public rr::testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    openFramework();
    ASSERT_TRUE(SocialBtnsController::instance);
    SocialBtnsController::instance->FBRewardCoins = 500;
    SocialBtnsController::instance->TwitterRewardCoins = 300;
  }
  static void setUsed(const std::string& flags) {
    const std::string* keys[] = {
        &SocialBtnsController::kFacebookUsed, &SocialBtnsController::kYoutubeUsed,
        &SocialBtnsController::kTwitterUsed, &SocialBtnsController::kInstagramUsed};
    for (size_t i = 0; i < 4; ++i)
      if (flags[i] == '1') PlayerPrefs::SetString(*keys[i], "true");
  }
  // The follow buttons a player could press right now.
  static std::string offered() {
    std::string out;
    for (const char* b : {"Btn_Facebook", "Btn_Youtube", "Btn_Twitter", "Btn_Instagram"})
      if (visible(b)) out += (out.empty() ? "" : " ") + std::string(b);
    return out;
  }
  static void openPopUp() {
    AdManager::instance->ShowSocialBtns();
    frames(40);  // dropped in
  }
};

TEST_F(SocialTest, EachOpeningOffersTheNextNetworkNotYetFollowed) {
  struct Case {
    int stored;  // "ScocialBtnType" before; -1: absent
    const char* used;
    const char* shown;
    int storedAfter;
  };
  const Case cases[] = {
      {-1, "0000", "Btn_Facebook", 1},
      {2, "0010", "Btn_Instagram", 4},  // past the microblog, stored without wrapping
      {4, "0000", "Btn_Facebook", 1},   // a 4 left by the last position wraps to 0
      {3, "1001", "Btn_Youtube", 2},    // wraps past a used first network
      {99, "0000", "Btn_Facebook", 1},  // out of range reads as 0
      {-2000000000, "0000", "Btn_Facebook", 1},
      {1, "1111", "", 1},  // everything followed: an empty pop-up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.used);
    for (const char* k : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"})
      PlayerPrefs::DeleteKey(k);
    if (c.stored == -1)
      PlayerPrefs::DeleteKey(SocialBtnsController::kTypeKey);
    else
      PlayerPrefs::SetInt(SocialBtnsController::kTypeKey, c.stored);
    setUsed(c.used);
    openPopUp();
    EXPECT_EQ(offered(), c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt(SocialBtnsController::kTypeKey, -1), c.storedAfter);
    press("Btn_SocialClose");
    EXPECT_FALSE(SocialBtnsController::instance->gameObject()->activeSelf());
  }
}

TEST_F(SocialTest, AFollowOpensItsPageAndPaysTwoSecondsLaterOnlyOnce) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 1000);
  openPopUp();
  ASSERT_EQ(offered(), "Btn_Facebook");
  press("Btn_Facebook");
  EXPECT_EQ(AddressOpener::openedCount(), 1);
  EXPECT_EQ(AddressOpener::lastOpened(), Settings::getString("links.facebook"));
  EXPECT_EQ(PlayerPrefs::GetString("FacebookUsed", ""), "true");
  // The pop-up moves on to the next network at once.
  EXPECT_EQ(offered(), "Btn_Youtube");
  seconds(1.8f);
  EXPECT_EQ(coins(), 1000) << "paid before the 2 s";
  seconds(0.4f);
  EXPECT_EQ(coins(), 1500);

  // The same network again (another page's follow button): the page opens, no coins.
  AdManager::instance->FBLike(500);
  seconds(2.5f);
  EXPECT_EQ(AddressOpener::openedCount(), 2);
  EXPECT_EQ(coins(), 1500);

  // A follow worth nothing opens its page and sets its flag.
  AdManager::instance->YoutubeSubscribe(0);
  seconds(2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("YoutubeUsed", ""), "true");
  EXPECT_EQ(coins(), 1500);
}

}  // namespace
