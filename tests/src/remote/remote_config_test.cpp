/*
 * Runs the remote reader against a local HTTP server and compares the ad manager's configuration
 * record with what it held before the download. The table tests edit one base document by text
 * replacement or insertion, route it at /common.xml, make a reader and run frames until it
 * settles. They then check the loaded flag and how far down the document values were written,
 * because a bad value stops the reading without undoing earlier steps. Each round ends with a
 * world reset, so the next reader starts beside a new ad manager. Further tests cover an offline
 * start, misbehaving servers, a reader destroyed mid-download and the integer parser alone.
 */
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "src/remote/common_document.h"
#include "tests/src/remote/remote_fixture.h"

namespace rr::testing {
namespace {

using Mode = HttpTestServer::Mode;
using Edits = std::vector<std::pair<std::string, std::string>>;

// The tables below find their targets by exact text, so a change of spelling, spacing or value
// here breaks the cases that quote it. There is no moregames element; the test that needs one
// inserts it before the closing tag.
const char* kDocument = R"(<?xml version="1.0"?>
<GameData>
  <Addelay Addelay="45" AdStartLvl="3"/>
  <Version Version="7"/>
  <PopUpLvls RateInLvls="3" ShareInLvls="9_12" GiftInLvls="4_8" GiftCoins="200"/>
  <WatchToUnlockPop LCCount="2" LFCount="3_4"/>
  <AdType RotationType="1_2" RotationRewardType="1" RotationBannerType="1_1_1" AdPriority="3_2_1"/>
  <AdIn pages="0_1" BannerAdPages="1" RwdAdBreak="0" AdsOn="1" MenuAdOn="1"/>
  <Debug IsOn="1"/>
</GameData>)";

// The document with each `from` replaced by its `to`.
std::string document(const Edits& edits) {
  std::string d = kDocument;
  for (const auto& [from, to] : edits) {
    // Only the first match is replaced, and the search is case-sensitive: pages="0_1" doesn't
    // match inside BannerAdPages. Edits run in order, so a later one sees the result of an earlier
    // one.
    size_t at = d.find(from);
    // Without this check a mistyped edit would quietly test the unedited document. It is non-fatal
    // because ASSERT macros can't be used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) d.replace(at, from.size(), to);
  }
  return d;
}

// The expected contents of a list that the reader appends to: the earlier entries, then the
// document's. With {5} before and "4_8" in the document it gives {5, 4, 8}. The list comes in by
// value, so the caller's copy isn't changed.
std::vector<int> stored(std::vector<int> list, std::initializer_list<int> more) {
  list.insert(list.end(), more);
  return list;
}

// The check gets the record after the load and a copy from before it, so a case can state what
// changed without knowing the stored defaults.
struct Case {
  const char* name;
  Edits edits;
  // Expected IsXmlDataLoaded, which also decides whether the ad manager's state must be Loaded or
  // Failed.
  bool loaded;
  std::function<void(const Ad_Configs&, const Ad_Configs& before)> check;
};

// What a complete reading of the base document writes.
void appliedInFull(const Ad_Configs& c, const Ad_Configs& before) {
  EXPECT_EQ(c.AdDelay, 45);
  EXPECT_EQ(c.LastAdShownTime, -45.0f);
  EXPECT_EQ(c.AdStartFromlvl, 3);
  EXPECT_EQ(c.CurrentVersion, "7");
  // Compared with the document's list alone, so earlier entries must be gone, unlike the gift and
  // watch lists, which are checked with stored().
  EXPECT_EQ(c.RatingPopInLevels, std::vector<int>{3}) << "replaced";
  EXPECT_EQ(c.SharingPopInLevels, (std::vector<int>{9, 12}));
  EXPECT_EQ(c.GiftPopInLevels, stored(before.GiftPopInLevels, {4, 8})) << "appended";
  // Fatal, because the next statement offsets begin() by the old size and would run past the end
  // of a shorter list.
  ASSERT_EQ(c.GiftBoxCoinsList.size(), before.GiftBoxCoinsList.size() + 20);
  std::set<int> amounts(c.GiftBoxCoinsList.begin() + before.GiftBoxCoinsList.size(),
                        c.GiftBoxCoinsList.end());
  // With GiftCoins at 200 the accepted amounts lie 100 to 900 above it, in steps of 100.
  for (int a : amounts) EXPECT_TRUE(a >= 300 && a <= 1100 && a % 100 == 0) << a;
  // The set drops duplicates, so this needs at least two different amounts among the 20 new ones.
  EXPECT_GT(amounts.size(), 1u) << "drawn afresh each time";
  EXPECT_EQ(c.WatchToUnlockPopList_LC, stored(before.WatchToUnlockPopList_LC, {2}));
  EXPECT_EQ(c.WatchToUnlockPopList_LF, stored(before.WatchToUnlockPopList_LF, {3, 4}));
  // The base document's WatchToUnlockPop has no attribute for this third list, so it must come
  // through unchanged.
  EXPECT_EQ(c.WatchToUnlockPopList_Upgrade, before.WatchToUnlockPopList_Upgrade);
  EXPECT_EQ(c.RotationAdsList, (std::vector<int>{1, 2}));
  EXPECT_EQ(c.RotationBannerAdsList, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(c.AdPriorityList, (std::vector<int>{3, 2, 1}));
  // pages 0_1: records 0 and 1 only; the others keep the reset's switches.
  EXPECT_FALSE(c.M_Ad_ButtonAction[0].IsActive);
  EXPECT_TRUE(c.M_Ad_ButtonAction[1].IsActive);
  for (size_t i = 2; i < c.M_Ad_ButtonAction.size(); ++i)
    EXPECT_EQ(c.M_Ad_ButtonAction[i].IsActive, before.M_Ad_ButtonAction[i].IsActive) << i;
  EXPECT_TRUE(c.M_Ad_BannerAtPage[0].IsActive);
  // BannerAdPages holds a single flag, so no entry of the document stands at this record's
  // position.
  EXPECT_TRUE(c.M_Ad_BannerAtPage[6].IsActive);
}

// Nothing of the document reached the record.
void untouched(const Ad_Configs& c, const Ad_Configs& before) {
  // The delay is the first value the reader writes, so finding it unchanged shows that reading
  // stopped before any write. The other fields are a sample from later steps.
  EXPECT_EQ(c.AdDelay, before.AdDelay);
  EXPECT_EQ(c.AdStartFromlvl, before.AdStartFromlvl);
  EXPECT_EQ(c.CurrentVersion, before.CurrentVersion);
  EXPECT_EQ(c.RatingPopInLevels, before.RatingPopInLevels);
  EXPECT_EQ(c.GiftBoxCoinsList, before.GiftBoxCoinsList);
}

// Each failing case spoils one place, and its check looks on both sides of it: values read earlier
// must be in the record, later ones must match the copy.
TEST_F(RemoteTest, TheCommonDocumentAppliesInOrderAndStopsAtTheFirstBadValue) {
  const Case cases[] = {
      {"whole document", {}, true, appliedInFull},
      {"blanks around an int", {{"Addelay=\"45\"", "Addelay=\" 45\t\""}}, true, appliedInFull},
      {"plus sign", {{"Addelay=\"45\"", "Addelay=\"+45\""}}, true, appliedInFull},
      {"equal version still applies all",
       {{"Version=\"7\"", "Version=\"0\""}},
       true,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // Makes sure that the record already held "0"; otherwise the case wouldn't be about equal
         // versions.
         EXPECT_EQ(b.CurrentVersion, "0");
         EXPECT_EQ(c.CurrentVersion, "0");
         // AdType is read after Version, so these priorities show that an equal version didn't end
         // the reading.
         EXPECT_EQ(c.AdPriorityList, (std::vector<int>{3, 2, 1}));
       }},
      {"smallest int negated as a float",
       {{"Addelay=\"45\"", "Addelay=\"-2147483648\""}},
       true,
       [](const Ad_Configs& c, const Ad_Configs&) {
         // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so the plain
         // negative literal would have a wider type.
         EXPECT_EQ(c.AdDelay, -2147483647 - 1);
         // The sign must change after conversion to float: negating the smallest int as an int
         // overflows. The result is a power of two, which a float holds exactly, so an exact
         // comparison works.
         EXPECT_EQ(c.LastAdShownTime, 2147483648.0f);
       }},
      {"AdStartLvl absent is 0",
       {{" AdStartLvl=\"3\"", ""}},
       true,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // If the start level were 0 beforehand, the next check would pass even when the absent
         // attribute was ignored.
         EXPECT_NE(b.AdStartFromlvl, 0);
         EXPECT_EQ(c.AdStartFromlvl, 0);
       }},
      {"trailing letters", {{"Addelay=\"45\"", "Addelay=\"45x\""}}, false, untouched},
      {"empty int", {{"Addelay=\"45\"", "Addelay=\"\""}}, false, untouched},
      {"beyond 32 bits", {{"Addelay=\"45\"", "Addelay=\"2147483648\""}}, false, untouched},
      {"two signs", {{"Addelay=\"45\"", "Addelay=\"+-45\""}}, false, untouched},
      {"no Addelay element", {{"<Addelay ", "<Delay "}}, false, untouched},
      {"bad AdStartLvl: the delay stays written",
       {{"AdStartLvl=\"3\"", "AdStartLvl=\"three\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // The delay is written before AdStartLvl is parsed and isn't rolled back when that fails.
         EXPECT_EQ(c.AdDelay, 45);
         EXPECT_EQ(c.AdStartFromlvl, b.AdStartFromlvl);
         EXPECT_EQ(c.CurrentVersion, b.CurrentVersion);
       }},
      // A list goes in whole or not at all, as the log line says.
      {"empty piece mid-list leaves the list as it was",
       {{"RateInLvls=\"3\"", "RateInLvls=\"3__5\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         EXPECT_EQ(c.CurrentVersion, "7");
         // "3__5" splits into "3", an empty piece and "5". The good 3 must not get in ahead of the
         // failure.
         EXPECT_EQ(c.RatingPopInLevels, b.RatingPopInLevels);
         EXPECT_EQ(c.SharingPopInLevels, b.SharingPopInLevels);
       }},
      {"bad piece of an appended list appends none of it",
       {{"LFCount=\"3_4\"", "LFCount=\"3_4_x\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // LCCount is handled before LFCount, so its 2 stays appended although the list after it
         // is refused.
         EXPECT_EQ(c.WatchToUnlockPopList_LC, stored(b.WatchToUnlockPopList_LC, {2}));
         EXPECT_EQ(c.WatchToUnlockPopList_LF, b.WatchToUnlockPopList_LF);
       }},
      {"bad gift amount: neither gift list moves",
       {{"GiftCoins=\"200\"", "GiftCoins=\"lots\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         EXPECT_EQ(c.SharingPopInLevels, (std::vector<int>{9, 12}));
         // The levels 4_8 are well formed, yet they must not be added when the amount that belongs
         // to them can't be read.
         EXPECT_EQ(c.GiftPopInLevels, b.GiftPopInLevels);
         EXPECT_EQ(c.GiftBoxCoinsList, b.GiftBoxCoinsList);
         EXPECT_EQ(c.WatchToUnlockPopList_LC, b.WatchToUnlockPopList_LC);
       }},
      {"gift levels without an amount",
       {{" GiftCoins=\"200\"", ""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         EXPECT_EQ(c.GiftPopInLevels, b.GiftPopInLevels);
         EXPECT_EQ(c.GiftBoxCoinsList, b.GiftBoxCoinsList);
       }},
      {"gift amount that would overflow",
       {{"GiftCoins=\"200\"", "GiftCoins=\"2147483000\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // 2147483000 parses as an int but leaves room for only 647 more, while the amounts go up
         // to 900 above the base.
         EXPECT_EQ(c.GiftBoxCoinsList, b.GiftBoxCoinsList);
       }},
      {"no gift levels: GiftCoins is not read",
       {{" GiftInLvls=\"4_8\" GiftCoins=\"200\"", " GiftCoins=\"x\""}},
       true,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         EXPECT_EQ(c.GiftBoxCoinsList, b.GiftBoxCoinsList);
         // The unreadable GiftCoins must not stop the reading, so the later AdType values have to
         // arrive.
         EXPECT_EQ(c.AdPriorityList, (std::vector<int>{3, 2, 1}));
       }},
      {"missing AdType: steps 1 to 4 only",
       {{"<AdType ", "<AdKind "}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // The delay, gift levels and watch list come before AdType and stay written; the
         // rotation, priority and page switches from there on keep their old values.
         EXPECT_EQ(c.AdDelay, 45);
         EXPECT_EQ(c.GiftPopInLevels, stored(b.GiftPopInLevels, {4, 8}));
         EXPECT_EQ(c.WatchToUnlockPopList_LF, stored(b.WatchToUnlockPopList_LF, {3, 4}));
         EXPECT_EQ(c.RotationAdsList, b.RotationAdsList);
         EXPECT_EQ(c.AdPriorityList, b.AdPriorityList);
         EXPECT_EQ(c.M_Ad_ButtonAction[1].IsActive, b.M_Ad_ButtonAction[1].IsActive);
       }},
      {"flag list longer than the records",
       {{"BannerAdPages=\"1\"", "BannerAdPages=\"1_1_1_1_1_1_1_1_1_1_1\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // The flags that have a record are applied before the surplus stops the reading, so
         // RwdAdBreak and Debug are never reached.
         for (const auto& r : c.M_Ad_BannerAtPage) EXPECT_TRUE(r.IsActive);
         EXPECT_EQ(c.IsRwdAdBreakEnabled, b.IsRwdAdBreakEnabled);
         EXPECT_EQ(c.IsDebugOn, b.IsDebugOn);
       }},
      {"bad flag mid-list switches nothing",
       {{"pages=\"0_1\"", "pages=\"1_x_1\""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs& b) {
         // The first flag is a valid 1, but the list is refused as a whole because of the x after
         // it.
         EXPECT_EQ(c.M_Ad_ButtonAction[0].IsActive, b.M_Ad_ButtonAction[0].IsActive);
         EXPECT_EQ(c.M_Ad_ButtonAction[1].IsActive, b.M_Ad_ButtonAction[1].IsActive);
       }},
      {"missing Debug stops before step 8",
       {{"<Debug IsOn=\"1\"/>", ""}},
       false,
       [](const Ad_Configs& c, const Ad_Configs&) { EXPECT_EQ(c.IsMenuAdOn, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("/common.xml", 200, document(c.edits));
    makeReader();
    // Taken after makeReader() has loaded the stored defaults and before the first frame, so
    // nothing from the server can be in it yet.
    const Ad_Configs before = ads->M_Ad_Configs;
    ASSERT_TRUE(settle());
    EXPECT_EQ(reader->IsXmlDataLoaded, c.loaded);
    EXPECT_EQ(ads->remoteConfigState, c.loaded ? AdManager::RemoteConfigState::Loaded
                                               : AdManager::RemoteConfigState::Failed);
    c.check(ads->M_Ad_Configs, before);
    // Comes after the check because that still reads the ad manager. From here ads and reader must
    // not be used until makeReader() sets them again.
    engine::World::Reset();
  }
}

// Pictures are gathered without gaps, and clicks are taken from number 1 up to the count of
// pictures kept. Two pictures therefore use clicks 1 and 2. In the last case one picture is kept,
// so only the refused first click counts and the good third one isn't used.
TEST_F(RemoteTest, MoreGamesLinksPairByPositionAndOnlyWebAddressesCount) {
  // Kept addresses are expected in absolute form, so "mg/a.png" must resolve against /common.xml
  // to this prefix plus "a.png".
  const std::string pic = server.url("/mg/");
  struct MgCase {
    const char* name;
    std::string element;
    bool loaded;
    std::vector<std::string> images, clicks;
  } cases[] = {
      {"links 1 and 3 pair with clicks 1 and 2",
       "<moregames IsMgOn=\"1\" mgImgLink1=\"" + pic + "a.png\" mgImgLink3=\"" + pic +
           "c.png\" mgLinkto1=\"https://x/1\" mgLinkto2=\"https://x/2\" "
           "mgLinkto3=\"https://x/3\"/>",
       true,
       {pic + "a.png", pic + "c.png"},
       {"https://x/1", "https://x/2"}},
      {"relative links read against the document",
       "<moregames IsMgOn=\"1\" mgImgLink1=\"mg/a.png\" mgLinkto1=\"market://details?id=a\"/>",
       true,
       {pic + "a.png"},
       {"market://details?id=a"}},
      {"off empties the lists",
       "<moregames IsMgOn=\"0\" mgImgLink1=\"" + pic + "a.png\"/>",
       true,
       {},
       {}},
      {"absent switch is off", "<moregames mgImgLink1=\"" + pic + "a.png\"/>", true, {}, {}},
      {"on without a picture stops",
       "<moregames IsMgOn=\"1\" mgLinkto1=\"https://x/1\"/>",
       false,
       {},
       {}},
      {"file, javascript and intent addresses refused",
       "<moregames IsMgOn=\"1\" mgImgLink1=\"file:///etc/passwd\" mgImgLink2=\"javascript:x\" "
       "mgImgLink3=\"" +
           pic +
           "c.png\" mgLinkto1=\"intent://scan#Intent;end\" mgLinkto2=\"file:///x\" "
           "mgLinkto3=\"https://x/3\"/>",
       true,
       {pic + "c.png"},
       {}},
  };
  for (const MgCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("/common.xml", 200, document({{"</GameData>", c.element + "</GameData>"}}));
    server.route("/mg/a.png", 200, png(4, 4, 10), "image/png");
    server.route("/mg/c.png", 200, png(4, 4, 30), "image/png");
    makeReader();
    // The stale entries tell a list that was emptied from one that was never touched. They must be
    // set after makeReader(), which loads the record, and before the first frame.
    ads->M_Ad_Configs.MgImgLinkList = {"stale"};
    ads->M_Ad_Configs.MgLinkToList = {"stale"};
    ASSERT_TRUE(settle());
    EXPECT_EQ(reader->IsXmlDataLoaded, c.loaded);
    EXPECT_EQ(ads->M_Ad_Configs.MgImgLinkList, c.images);
    EXPECT_EQ(ads->M_Ad_Configs.MgLinkToList, c.clicks);
    EXPECT_EQ(ads->MgImgList.size(), c.images.size());
    engine::World::Reset();
  }
}

TEST_F(RemoteTest, MenuFallbackOpensTheMenuAtOnceWhenAdsOrTheMenuAdAreOff) {
  struct FallbackCase {
    const char* name;
    Edits edits;
    bool atOnce;
  } cases[] = {
      {"both on", {}, false},
      {"menu ad off", {{"MenuAdOn=\"1\"", "MenuAdOn=\"0\""}}, true},
      {"ads off", {{"AdsOn=\"1\"", "AdsOn=\"0\""}}, true},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool menu = false;
    engine::SceneManager::Register("F_Menu", 1, [&menu] { menu = true; });
    server.route("/common.xml", 200, document(c.edits));
    makeReader();
    ASSERT_TRUE(settle());
    // Read before further frames run, since the scene change would take the ad manager away.
    EXPECT_EQ(ads->launch().IsMenuLoaded, c.atOnce);
    seconds(1.0f);  // the scene loads in the background (and takes the services with it)
    EXPECT_EQ(menu, c.atOnce);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
  }
}

TEST_F(RemoteTest, NoNetworkAppliesTheDefaultsAtOnceAndFetchesNothing) {
  // A good document with a delay of 45 is on offer, so the 60 expected below can't have come from
  // the server.
  server.route("/common.xml", 200, kDocument);
  engine::Network::offline = true;
  makeReader();
  frames(2);
  EXPECT_TRUE(reader->IsXmlDataLoaded);
  EXPECT_TRUE(reader->IsSettled());
  EXPECT_EQ(ads->M_Ad_Configs.AdDelay, 60);
  frames(30);
  EXPECT_EQ(server.totalHits(), 0);
  EXPECT_EQ(ads->M_Ad_Configs.MenuAdImgLink, "");
}

// Servers that misbehave leave the defaults in force, end within the timeout, and never
// hold up the frame loop.
TEST_F(RemoteTest, HostileServersLeaveTheDefaults) {
  struct Hostile {
    const char* name;
    std::function<void(HttpTestServer&)> serve;
  } cases[] = {
      {"never answers", [](HttpTestServer& s) { s.behave("/common.xml", Mode::Silent); }},
      {"one byte a second",
       [](HttpTestServer& s) { s.behave("/common.xml", Mode::Drip, kDocument); }},
      {"100 MiB", [](HttpTestServer& s) { s.behave("/common.xml", Mode::Huge); }},
      {"truncated", [](HttpTestServer& s) { s.behave("/common.xml", Mode::Truncated, kDocument); }},
      {"HTML for XML",
       [](HttpTestServer& s) {
         s.route("/common.xml", 200, "<html><body><p>Sign in<br></body></html>", "text/html");
       }},
      {"redirect loop", [](HttpTestServer& s) { s.redirect("/common.xml", "/common.xml"); }},
      {"server error", [](HttpTestServer& s) { s.route("/common.xml", 503, kDocument); }},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    c.serve(server);
    makeReader();
    const Ad_Configs before = ads->M_Ad_Configs;
    // Restarted so that the frame count below covers this download only.
    framesRun = 0;
    auto start = std::chrono::steady_clock::now();
    // The limit is well above the fixture's 1.5 second total timeout, so a download that ignored
    // the timeout would fail here.
    ASSERT_TRUE(settle(5.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(reader->IsXmlDataLoaded);
    EXPECT_EQ(ads->remoteConfigState, AdManager::RemoteConfigState::Failed);
    untouched(ads->M_Ad_Configs, before);
    // Quick failures may need few frames, so the count is judged only after half a second. Since
    // settle() itself needs eleven idle frames in a row, 20 asks for more than those.
    if (took > 0.5) {
      EXPECT_GT(framesRun, 20) << "frames stopped while the download waited";
    }
    engine::World::Reset();
  }
}

TEST_F(RemoteTest, AReaderGoneMidDownloadLeavesNothingWaiting) {
  server.behave("/common.xml", Mode::Silent);
  // Raised far above the fixture's 1.5 seconds, so that the reader's destruction, not the timeout,
  // is what ends the request.
  engine::Network::limits.totalTimeout = 30.0f;
  makeReader();
  // Waits, for at most 200 frames, until the request has reached the server; destroying the reader
  // sooner wouldn't be mid-download.
  for (int i = 0; i < 200 && server.hits("/common.xml") == 0; ++i) frames(1);
  ASSERT_EQ(ads->remoteConfigState, AdManager::RemoteConfigState::Pending);
  engine::Destroy(reader);
  frames(2);
  EXPECT_FALSE(XMLReader::Instance);
  EXPECT_EQ(ads->remoteConfigState, AdManager::RemoteConfigState::Failed)
      << "the first rewarded preload must not wait for it";
  // The cancelled download may take some frames to leave the client, so it gets up to 600.
  for (int i = 0; i < 600 && engine::WebClient::get().pending() > 0; ++i) frames(1);
  EXPECT_EQ(engine::WebClient::get().pending(), 0) << "its download was cancelled";
  EXPECT_EQ(ads->M_Ad_Configs.AdDelay, 60);
}

// Spaces, tabs and line breaks around the number are accepted, but not the vertical tab, and
// nothing may stand between the sign and the digits.
TEST(CommonDocumentTest, IntegersAreWholeSignedDecimalsThatFit) {
  struct {
    const char* text;
    // Empty means that the text must be refused, which keeps a refusal distinct from a proper 0.
    std::optional<int> value;
  } cases[] = {
      {"45", 45},
      {" 45 ", 45},
      {"\t\r\n45\n", 45},
      {"+45", 45},
      {"-7", -7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", {}},
      {" ", {}},
      {"45x", {}},
      {"4 5", {}},
      {"2147483648", {}},
      {"+-1", {}},
      {"-", {}},
      {"+", {}},
      {"0x10", {}},
      {"1e3", {}},
      {"4.5", {}},
      {"--1", {}},
      {"\v45", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonDocument::ParseInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace rr::testing
