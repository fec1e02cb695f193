/*
 * Checks which bike the watch-to-unlock pop-up offers for a given unlock string, and when its
 * decline caption appears. Each test stores the string before calling Open, because the offer is
 * chosen from it, then steps frames or seconds and reads the models, the camera rig and the
 * caption's alpha. No video is played here.
 */
#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "tests/src/ads/pages_fixture.h"

using namespace engine;
using namespace rr;

namespace {

class WatchToUnlockTest : public rr::testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    openFramework();
    pop = WatchToUnlockPopUp::instance.get();
    ASSERT_TRUE(pop);
    // The cases below offer indexes up to 2 and use them to write into a string of this size.
    ASSERT_GE(pop->AllUpgrades.size(), 4u);
  }
  // Which bike models are switched on, as "0010...".
  std::string bikesShown() const {
    std::string s;
    // A missing model, or one under an inactive parent, reads as 0.
    for (auto& b : pop->AllUpgrades) s += b && b->activeInHierarchy() ? '1' : '0';
    return s;
  }
  bool rigOn() const { return AdManager::instance->Upgrades_N_Camera->activeInHierarchy(); }
  float captionAlpha() const {
    return pop->NoThanksBtn->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->color.a;
  }
  WatchToUnlockPopUp* pop = nullptr;
};

TEST_F(WatchToUnlockTest, OffersTheFirstLockedBikeAndNeverOpensWhenAllAreOwned) {
  struct Case {
    const char* unlocked;  // nullptr: nothing stored yet
    int offered;           // -1: the pop-up stays shut
  };
  // With nothing stored, bike 0 still counts as owned, so 1 is offered. In a short string the
  // positions past its end count as locked: "11" offers 2.
  const Case cases[] = {
      {"1101111111", 2}, {"0111111111", 0}, {nullptr, 1}, {"11", 2}, {"1111111111", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked ? c.unlocked : "(absent)");
    if (c.unlocked)
      PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, c.unlocked);
    else
      PlayerPrefs::DeleteKey(MyGamePrefs::UnlockedBikes);
    pop->Open();
    frames(40);
    if (c.offered < 0) {
      EXPECT_FALSE(pop->gameObject()->activeInHierarchy());
      EXPECT_FALSE(rigOn());
      continue;
    }
    EXPECT_EQ(pop->SelectedUpgradeIndex, c.offered);
    std::string expected(pop->AllUpgrades.size(), '0');
    expected[static_cast<size_t>(c.offered)] = '1';
    EXPECT_EQ(bikesShown(), expected);
    EXPECT_TRUE(rigOn());
    EXPECT_TRUE(visible("Btn_WatchToUnlock"));
    press("Btn_NoThanks");
    EXPECT_FALSE(pop->gameObject()->activeInHierarchy());
    EXPECT_FALSE(rigOn());
    EXPECT_EQ(bikesShown(), std::string(pop->AllUpgrades.size(), '0'));
  }
}

TEST_F(WatchToUnlockTest, DeclineCaptionFadesInAfterTwoSecondsAndClosingCancelsIt) {
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "1000000000");
  pop->Open();
  seconds(1.9f);
  EXPECT_EQ(captionAlpha(), 0.0f);
  // Now 3 s after opening, partway through the fade, hence the wide range; at 4.1 s it must be
  // complete.
  seconds(1.1f);
  EXPECT_GT(captionAlpha(), 0.2f);
  EXPECT_LT(captionAlpha(), 0.8f);
  seconds(1.1f);
  EXPECT_EQ(captionAlpha(), 1.0f);

  // Declined at 1 s and offered again at once: the first fade-in must not land early.
  pop->Open();
  seconds(1.0f);
  press("Btn_NoThanks");
  pop->Open();
  // This is 2.5 s after the first opening but only 1.5 s after the second. A first fade left
  // running would have begun at 2 s and made the alpha non-zero.
  seconds(1.5f);
  EXPECT_EQ(captionAlpha(), 0.0f);
}

}  // namespace
