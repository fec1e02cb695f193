/*
 * Checks how an advertising configuration record is loaded: a fixed reset overrides most of what
 * the file says, and a few fields keep their stored values. The tests write JSON to temporary
 * files, call Load and compare the record field by field. They also cover files that must be
 * refused, where the reset still applies, and lookups with values outside the enumerations. Two
 * helpers turn the switch tables into lists of active indices, so one comparison proves both what
 * is on and what is off.
 */
#include "src/ads/ad_configs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

using rr::Actiontype;
using rr::Ad_Configs;
using rr::PageType;

namespace {

// The process id in the name keeps test processes running side by side from overwriting each
// other's files. The stream is a temporary, so the text is flushed and closed before the path is
// returned.
std::filesystem::path writeFile(const std::string& name, const std::string& text) {
  auto p = std::filesystem::temp_directory_path() /
           ("rr_adcfg_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p) << text;
  return p;
}

// Gives the indices of the switches that are on, in ascending order. Comparing the whole list also
// catches a switch that is on by mistake.
std::vector<int> activeActions(const Ad_Configs& c) {
  std::vector<int> out;
  for (size_t i = 0; i < c.M_Ad_ButtonAction.size(); ++i)
    if (c.M_Ad_ButtonAction[i].IsActive) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<int> bannerPages(const Ad_Configs& c) {
  std::vector<int> out;
  for (size_t i = 0; i < c.M_Ad_BannerAtPage.size(); ++i)
    if (c.M_Ad_BannerAtPage[i].IsActive) out.push_back(static_cast<int>(i));
  return out;
}

// A stored record that differs from the reset in every field the reset writes, and
// carries values in the fields it keeps.
const char* kEverythingSet = R"({
  "CurrentVersion": "7", "AdDelay": 15, "LastAdShownTime": 99.5, "IsDebugOn": 0,
  "IsAdsOn": 0, "IsMenuAdOn": 0,
  "WatchToUnlockPopList_LC": [1], "WatchToUnlockPopList_LF": [2], "RatingPopInLevels": [9],
  "SharingPopInLevels": [9], "GiftPopInLevels": [3], "GiftBoxCoinsList": [10, 20],
  "WatchToUnlockPopList_LvlSelection": [4], "WatchToUnlockPopList_Upgrade": [5, 6],
  "MenuAdImgLink": "a", "MenuAdLinkTo": "b", "ExitAdImgLink": "c", "ExitAdLinkTo": "d",
  "MenuAdUrl": "e", "MgImgLinkList": ["f"], "MgLinkToList": ["g"],
  "M_Ad_ButtonAction": {"Launch_Ad": true, "Menu_Play": true, "Lvl_Win": false},
  "M_Ad_BannerAtPage": {"Menu": true, "Pause": false},
  "RotationAdsList": [2, 2], "RotationVideoAdsList": [3], "RotationBannerAdsList": [],
  "AdPriorityList": [4, 5], "IsRwdAdBreakEnabled": 1, "AdStartFromlvl": 6
})";

TEST(AdConfigsTest, EveryLoadAppliesTheResetAndKeepsOnlyTheKeptFields) {
  std::string error;
  Ad_Configs c;
  // A failed load ends the test here, since the reset also follows a failed load and the checks
  // below would then say little about this file.
  ASSERT_TRUE(c.Load(writeFile("all.json", kEverythingSet), &error)) << error;
  EXPECT_EQ(c.AdDelay, 60);
  // Minus the delay of 60 s: at game time 0 the time since the last ad counts as 0 - (-60) = 60,
  // already the full delay.
  EXPECT_EQ(c.LastAdShownTime, -60.0f) << "the first interstitial may show at game time 0";
  EXPECT_EQ(c.IsDebugOn, 1);
  EXPECT_EQ(c.IsAdsOn, 1);
  EXPECT_EQ(c.IsMenuAdOn, 1);
  EXPECT_TRUE(c.WatchToUnlockPopList_LC.empty());
  EXPECT_TRUE(c.WatchToUnlockPopList_LF.empty());
  EXPECT_TRUE(c.GiftPopInLevels.empty());
  EXPECT_EQ(c.RatingPopInLevels, (std::vector<int>{2, 5}));
  EXPECT_EQ(c.SharingPopInLevels, (std::vector<int>{50}));
  for (const std::string* s :
       {&c.MenuAdImgLink, &c.MenuAdLinkTo, &c.ExitAdImgLink, &c.ExitAdLinkTo, &c.MenuAdUrl})
    EXPECT_EQ(*s, "");
  EXPECT_TRUE(c.MgImgLinkList.empty());
  EXPECT_TRUE(c.MgLinkToList.empty());
  // The stored record has these the other way round, Launch_Ad and Menu_Play on and Lvl_Win off,
  // so the reset has to switch entries both on and off.
  EXPECT_EQ(activeActions(c), (std::vector<int>{4, 5})) << "only Lvl_Win and Lvl_Fail";
  EXPECT_EQ(bannerPages(c), (std::vector<int>{6})) << "only the pause page";
  EXPECT_EQ(c.RotationAdsList, std::vector<int>{1});
  EXPECT_EQ(c.RotationVideoAdsList, std::vector<int>{1});
  EXPECT_EQ(c.RotationBannerAdsList, std::vector<int>{1});
  EXPECT_EQ(c.IsRwdAdBreakEnabled, 0);
  // Kept as stored.
  EXPECT_EQ(c.CurrentVersion, "7");
  // These values differ from those of a new record, so finding them proves they were read from the
  // file.
  EXPECT_EQ(c.GiftBoxCoinsList, (std::vector<int>{10, 20}));
  EXPECT_EQ(c.WatchToUnlockPopList_LvlSelection, std::vector<int>{4});
  EXPECT_EQ(c.WatchToUnlockPopList_Upgrade, (std::vector<int>{5, 6}));
  EXPECT_EQ(c.AdPriorityList, (std::vector<int>{4, 5}));
  EXPECT_EQ(c.AdStartFromlvl, 6);
  // The entries are labelled in enumeration order whatever the file says.
  for (size_t i = 0; i < c.M_Ad_ButtonAction.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(c.M_Ad_ButtonAction[i].CurrentAction), i);
  for (size_t i = 0; i < c.M_Ad_BannerAtPage.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(c.M_Ad_BannerAtPage[i].CurrentPage), i);

  // The shipped record loads cleanly.
  Ad_Configs shipped;
  // A wrong field name or type in the shipped file fails here, with the loader's own message as
  // the explanation.
  EXPECT_TRUE(
      shipped.Load(std::filesystem::path(RR_SOURCE_DIR) / "assets/ads/ad_configs.json", &error))
      << error;
}

TEST(AdConfigsTest, ABadFileIsNamedWithItsFieldAndLeavesANewRecordUnderTheReset) {
  // The refused files below are expected, so log echo is off until the end of the test; it is
  // global and must be switched back on for later tests.
  engine::Log::setEcho(false);
  struct Case {
    const char* name;
    const char* text;
    const char* says;
  } cases[] = {
      {"syntax.json", "{ \"AdDelay\": ", "not valid JSON"},
      {"type.json", R"({"GiftBoxCoinsList": [1, "two"]})", "GiftBoxCoinsList[1]: expected a whole"},
      {"unknown.json", R"({"AdDelai": 5})", "AdDelai: no such field"},
      {"switch.json", R"({"M_Ad_BannerAtPage": {"Garage": true}})",
       "M_Ad_BannerAtPage.Garage: no such name"},
      {"range.json", R"({"AdStartFromlvl": 4294967296})", "AdStartFromlvl: out of the 32-bit"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new record for each case, so values from one file cannot hide what the next one does.
    Ad_Configs c;
    std::string error;
    EXPECT_FALSE(c.Load(writeFile(k.name, k.text), &error));
    // The prefix comes from writeFile, so finding it shows that the message names the file as well
    // as the field.
    EXPECT_NE(error.find(std::string("rr_adcfg_")), std::string::npos) << error;
    // For the range case this is the telling check: 4294967296 is 2^32, which cut to 32 bits would
    // be 0, the same value a new record holds.
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
    // Nothing of the file applies: the kept fields hold a new record's values.
    EXPECT_TRUE(c.GiftBoxCoinsList.empty());
    EXPECT_EQ(c.AdStartFromlvl, 0);
    EXPECT_EQ(c.AdPriorityList, (std::vector<int>{1, 1, 1}));
    // The reset's switches are set although Load returned false, so a caller that ignores the
    // result still gets a usable record.
    EXPECT_EQ(activeActions(c), (std::vector<int>{4, 5}));
  }
  Ad_Configs missing;
  // Load is called without an error string here, which it must accept.
  EXPECT_FALSE(missing.Load("/nonexistent/ad_configs.json"));
  EXPECT_EQ(bannerPages(missing), std::vector<int>{6});
  engine::Log::setEcho(true);
}

TEST(AdConfigsTest, LookupsOutsideTheEnumerationsAreNeverActive) {
  Ad_Configs c;
  // Every switch is then turned on, so a false answer can come only from the range check and not
  // from an entry that is off.
  c.InitValues();
  for (auto& a : c.M_Ad_ButtonAction) a.IsActive = true;
  for (auto& b : c.M_Ad_BannerAtPage) b.IsActive = true;
  // One below the first value, one past the last (the actions run from 0 to 8, the pages from 0 to
  // 9) and one far outside.
  for (int v : {-1, 9, 1 << 30}) EXPECT_FALSE(c.ActionActive(static_cast<Actiontype>(v))) << v;
  for (int v : {-1, 10, 1 << 30}) EXPECT_FALSE(c.BannerActive(static_cast<PageType>(v))) << v;
  // Valid values must still answer true, or a lookup that refused everything would pass the loops
  // above.
  EXPECT_TRUE(c.ActionActive(Actiontype::LC_Next));
  EXPECT_TRUE(c.BannerActive(PageType::Loading));
}

}  // namespace
