/*
 * Drives the remote promotion code from served documents through to what a player sees and can
 * press. The RemoteTest cases run a reader against an HTTP server inside the test, wait with
 * settle, then compare the ad configuration, the textures and the server's hit counts.
 * MoreGamesCardTest skips the download and fills the manager's lists by hand to check which game
 * the card picks. PromotionFlowTest launches the first scene and works the menus with pointer
 * clicks and the Back key. Routes and settings have to be in place before the reader or the
 * launch, since the documents are requested from then on.
 */
#include <fstream>
#include <iterator>

#include "engine/input/scripted_input.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "src/menus/menu_widgets.h"
#include "src/menus/ui_handler.h"
#include "src/remote/exit_pop_up.h"
#include "src/remote/menu_ad_page.h"
#include "src/remote/other_game_controller.h"
#include "src/rewards/date_controller.h"
#include "src/scenes/promotion_pages.h"
#include "tests/src/menus/menus_fixture.h"
#include "tests/src/remote/remote_fixture.h"

namespace rr::testing {
namespace {

using engine::KeyCode;
using engine::PlayerPrefs;
using engine::ScriptedInput;

// The attributes are pasted in as they are, so the caller brings the quotes: game("Portrait",
// "mimg=\"x\"") gives <Portrait mimg="x"/>.
std::string game(const std::string& name, const std::string& attributes) {
  return "<" + name + " " + attributes + "/>";
}

TEST_F(RemoteTest, ThePromotionDocumentNamesTheMenuAndExitPictures) {
  const std::string own = "com.harborlane.ringrider";
  // These addresses serve only as placeholders in the table; the loop below moves them to the
  // server of the running case.
  const std::string m = server.url("/m.png"), e = server.url("/e.png");
  const std::string full = "mimg=\"" + m + "\" linkto=\"https://store/m\" Eimg=\"" + e +
                           "\" Elinkto=\"https://store/e\"";
  // One promotion document with the screen orientation, the four configuration values it must
  // leave behind, and how often each picture may be requested. An empty string means the value
  // must stay empty.
  struct Case {
    const char* name;
    std::string games;
    bool landscape;
    std::string menuImg, menuLink, exitImg, exitLink;
    int menuHits, exitHits;
  } cases[] = {
      {"own element first",
       game(own, full) + game("Landscape", "mimg=\"" + e + "\" linkto=\"https://other\""), true, m,
       "https://store/m", e, "https://store/e", 1, 1},
      {"landscape fallback", game("Landscape", full) + game("Portrait", "mimg=\"x\" linkto=\"y\""),
       true, m, "https://store/m", e, "https://store/e", 1, 1},
      {"portrait fallback", game("Landscape", "mimg=\"x\" linkto=\"y\"") + game("Portrait", full),
       false, m, "https://store/m", e, "https://store/e", 1, 1},
      {"no exit picture", game(own, "mimg=\"" + m + "\" linkto=\"https://store/m\""), true, m,
       "https://store/m", "", "", 1, 0},
      {"exit picture without its link: stored, nothing fetched",
       game(own, "mimg=\"" + m + "\" linkto=\"https://store/m\" Eimg=\"" + e + "\""), true, m,
       "https://store/m", e, "", 0, 0},
      {"no menu picture", game(own, "linkto=\"https://store/m\""), true, "", "", "", "", 0, 0},
      {"no element for us", game("com.other.game", full), true, "", "", "", "", 0, 0},
      {"javascript link refused", game(own, "mimg=\"" + m + "\" linkto=\"javascript:alert(1)\""),
       true, m, "", "", "", 0, 0},
      {"intent exit link refused",
       game(own, "mimg=\"" + m + "\" linkto=\"market://details?id=a\" Eimg=\"" + e +
                     "\" Elinkto=\"intent://x#Intent;end\""),
       true, m, "market://details?id=a", e, "", 0, 0},
      {"link with a blank refused", game(own, "mimg=\"" + m + "\" linkto=\"https://store/m x\""),
       true, m, "", "", "", 0, 0},
      {"link without a host refused", game(own, "mimg=\"" + m + "\" linkto=\"https:///m\""), true,
       m, "", "", "", 0, 0},
      {"store link without a host refused",
       game(own, "mimg=\"" + m + "\" linkto=\"https://store/m\" Eimg=\"" + e +
                     "\" Elinkto=\"market:details?id=a\""),
       true, m, "https://store/m", e, "", 0, 0},
      {"file picture from a web document refused",
       game(own, "mimg=\"file:///etc/hostname\" linkto=\"https://store/m\""), true, "", "", "", "",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server starts counting at zero, so the hit checks below can be exact instead of
    // depending on the cases before.
    HttpTestServer fresh;  // hit counts of its own
    // The common document is absent on purpose: only the promotion address set by hand below
    // decides what is read.
    fresh.route("/common.xml", 404, "");
    std::string games = c.games;
    // The search restarts at the front after each replacement, so it ends only as long as the new
    // base address does not contain the old one.
    for (const std::string& from : {server.url("")})
      for (size_t at; (at = games.find(from)) != std::string::npos;)
        games.replace(at, from.size(), fresh.url(""));
    fresh.route("/promo.xml", 200, "<games>" + games + "</games>");
    // The two pictures differ in shape, 8x4 against 4x8, so the width check further down can tell
    // the menu picture from the exit picture.
    fresh.route("/m.png", 200, png(8, 4, 200), "image/png");
    fresh.route("/e.png", 200, png(4, 8, 100), "image/png");
    makeReader(c.landscape);
    // Both addresses are set after makeReader and before settle, so that the reads settle waits
    // for go to this case's server.
    ads->AllCommonUrl = fresh.url("/common.xml");
    ads->M_Ad_Configs.MenuAdUrl = fresh.url("/promo.xml");
    ASSERT_TRUE(settle());
    // Gives an expected picture address the same move as the document: a value that begins with
    // the shared server's base gets the fresh base and keeps its path. Empty strings and foreign
    // addresses pass through unchanged.
    auto local = [&](const std::string& u) {
      return u.rfind(server.url(""), 0) == 0 ? fresh.url(u.substr(server.url("").size())) : u;
    };
    const Ad_Configs& cfg = ads->M_Ad_Configs;
    // A picture address is stored even when its link is refused, so the stored address and the hit
    // count have to be checked separately.
    EXPECT_EQ(cfg.MenuAdImgLink, local(c.menuImg));
    EXPECT_EQ(cfg.MenuAdLinkTo, c.menuLink);
    EXPECT_EQ(cfg.ExitAdImgLink, local(c.exitImg));
    EXPECT_EQ(cfg.ExitAdLinkTo, c.exitLink);
    // An exit picture without an accepted link holds back the menu picture too: those cases expect
    // 0 and 0, while a document with no exit picture at all expects 1 and 0.
    EXPECT_EQ(fresh.hits("/m.png"), c.menuHits);
    EXPECT_EQ(fresh.hits("/e.png"), c.exitHits);
    EXPECT_EQ(ads->MenuAdTexture != nullptr, c.menuHits > 0);
    EXPECT_EQ(ads->ExitAdTexture != nullptr, c.exitHits > 0);
    if (ads->MenuAdTexture) {
      EXPECT_EQ(ads->MenuAdTexture->width(), 8);
    }
    // Clears this case's objects while its server still exists, and gives the next makeReader an
    // empty world.
    engine::World::Reset();
  }
}

// Two runs against one server: first more pictures than click links, then a repeated address and a
// picture that cannot be decoded.
TEST_F(RemoteTest, MoreGamesPicturesComeOneAtATimeUpToTheClickLinks) {
  // A whole common document in which only the attributes of the moregames element vary; the other
  // elements stay the same in both runs.
  auto mg = [&](const std::string& attributes) {
    return std::string(R"(<GameData><Addelay Addelay="60"/><Version Version="1"/>
      <PopUpLvls RateInLvls="2" ShareInLvls="5"/>
      <AdType RotationType="1" RotationRewardType="1" RotationBannerType="1" AdPriority="1"/>
      <AdIn pages="0" BannerAdPages="0" RwdAdBreak="0" AdsOn="1" MenuAdOn="1"/>
      <Debug IsOn="1"/><moregames IsMgOn="1" )") +
           attributes + "/></GameData>";
  };
  for (int i = 1; i <= 5; ++i)
    server.route("/p" + std::to_string(i) + ".png", 200, png(2, 2, 40 * i), "image/png");
  // Answers with status 200, so the request itself succeeds and the failure comes only when the
  // body is read as a picture.
  server.route("/broken.png", 200, "<html>not a picture</html>", "text/html");
  std::string links, clicks;
  for (int i = 1; i <= 5; ++i)
    links += "mgImgLink" + std::to_string(i) + "=\"" +
             server.url("/p" + std::to_string(i) + ".png") + "\" ";
  for (int i = 1; i <= 3; ++i)
    clicks += "mgLinkto" + std::to_string(i) + "=\"https://store/" + std::to_string(i) + "\" ";

  // Five pictures, three click links: only the first three are fetched.
  server.route("/common.xml", 200, mg(links + clicks));
  makeReader();
  ASSERT_TRUE(settle());
  // The list has a slot for each of the five addresses, fetched or not, so that an index means the
  // same game in the pictures and in the links.
  ASSERT_EQ(ads->MgImgList.size(), 5u);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(server.hits("/p" + std::to_string(i) + ".png"), i <= 3 ? 1 : 0) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ads->MgImgList[i] != nullptr, i < 3) << i;
  EXPECT_EQ(ads->MgImgList[0]->pivot.x, 0.0f);
  // The index stands on the first picture not fetched: 0, 1 and 2 are done, and there is no fourth
  // click link to go on for.
  EXPECT_EQ(reader->NextMGIndex, 3);
  engine::World::Reset();

  // A repeated address is fetched once and shared; a picture that fails stays absent
  // and the chain goes on past it.
  server.route(
      "/common.xml", 200,
      mg("mgImgLink1=\"" + server.url("/p1.png") + "\" mgImgLink2=\"" + server.url("/broken.png") +
         "\" mgImgLink3=\"" + server.url("/p1.png") + "\" mgImgLink4=\"" + server.url("/p4.png") +
         "\" " + clicks + "mgLinkto4=\"https://store/4\""));
  // The old reader went with the world, so a new one is needed to read the replaced document. The
  // server and its hit counts carry over from the first run.
  makeReader();
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.hits("/p1.png"), 2) << "once in each of the two runs";
  // The first run never asked for this picture, so the single hit belongs to the second and shows
  // that the chain got past the broken one.
  EXPECT_EQ(server.hits("/p4.png"), 1);
  ASSERT_EQ(ads->MgImgList.size(), 4u);
  EXPECT_NE(ads->MgImgList[0], nullptr);
  EXPECT_EQ(ads->MgImgList[1], nullptr);
  // The same sprite object, not a second one made from the same picture.
  EXPECT_EQ(ads->MgImgList[2], ads->MgImgList[0]);
  EXPECT_NE(ads->MgImgList[3], nullptr);
}

// The card alone on a canvas, with the ad manager's lists as a download left them.
class MoreGamesCardTest : public RemoteTest {
 protected:
  // No reader is made here, so nothing is downloaded and lists() alone decides what the card finds
  // in the manager.
  void SetUp() override {
    RemoteTest::SetUp();
    engine::GameObject* s = engine::GameObject::Create("Services");
    ads = s->AddComponent<AdManager>();
    canvas = MenuWidgets::Canvas("Canvas");
    card = BuildMoreGamesCard(canvas, {0.5f, 0.5f}, {0, 0}, false);
    mg = card->GetComponent<OtherGameController>();
  }
  // Sets up `pictures` addresses, sprites only at the indexes in `fetched`, and `clicks` links
  // counted from 0. lists(3, {0, 1, 2}, 1) gives three pictures but a link for game 0 alone. Each
  // index in `fetched` must be below `pictures`. The old contents are dropped first, so calls do
  // not add up.
  void lists(int pictures, const std::vector<int>& fetched, int clicks) {
    auto& cfg = ads->M_Ad_Configs;
    cfg.MgImgLinkList.clear();
    cfg.MgLinkToList.clear();
    ads->MgImgList.assign(static_cast<size_t>(pictures), nullptr);
    for (int i = 0; i < pictures; ++i)
      cfg.MgImgLinkList.push_back("https://p/" + std::to_string(i));
    for (int i = 0; i < clicks; ++i)
      cfg.MgLinkToList.push_back("https://store/" + std::to_string(i));
    for (int i : fetched)
      ads->MgImgList[static_cast<size_t>(i)] =
          engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
  }
  // The card is switched off first, so that finding it active afterwards is the work of this
  // ShowAnew and not left over from an earlier case.
  void show() {
    card->SetActive(false);
    mg->ShowAnew();
    frames(1);
  }
  // A click on the card's picture once it has grown in, as a player gives it.
  void clickPicture() {
    engine::Transform* pic = card->transform()->Find("Btn_OtherGame");
    ASSERT_TRUE(pic);
    auto* button = pic->gameObject()->GetComponent<engine::Button>();
    // Polls one frame at a time for at most 120 frames, because a click before the picture can be
    // reached would not land on it.
    for (int i = 0; i < 120 && !button->ReachableByPointer(); ++i) frames(1);
    ASSERT_TRUE(button->ReachableByPointer());
    engine::EventSystem::Click(
        pic->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
    frames(1);
  }
  // These point into the world that SetUp fills, so they are good only until that world is reset.
  engine::GameObject* canvas = nullptr;
  engine::GameObject* card = nullptr;
  OtherGameController* mg = nullptr;
};

// The next index is the stored one plus one, wrapping at the end of the list: 1 gives 2, and 4
// gives 0. A stored value outside the list starts again at 0 and is not wrapped: 77 gives 0,
// although 78 % 5 would be 3.
TEST_F(MoreGamesCardTest, EachShowingTakesTheNextGameAndHidesWithoutItsPicture) {
  struct Case {
    const char* name;
    // Empty means that the key does not exist at all, which differs from a stored 0: no key leads
    // to game 0, a stored 0 to game 1.
    std::optional<int> stored;
    std::vector<int> fetched;
    int index;
    bool shown;
  } cases[] = {
      {"first showing ever", std::nullopt, {0, 1, 2, 3, 4}, 0, true},
      {"next one", 1, {0, 1, 2, 3, 4}, 2, true},
      {"wraps after the last", 4, {0, 1, 2, 3, 4}, 0, true},
      {"picture not fetched yet: hides, index still moves", 0, {0}, 1, false},
      {"stored value past the list", 77, {0, 1, 2, 3, 4}, 0, true},
      {"stored value at the int limit", 2147483647, {0, 1, 2, 3, 4}, 0, true},
      {"negative stored value", -9, {0, 1, 2, 3, 4}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves its index in the preferences, so the key must be set or deleted anew before
    // the next one.
    if (c.stored)
      PlayerPrefs::SetInt(OtherGameController::kLastShownKey, *c.stored);
    else
      PlayerPrefs::DeleteKey(OtherGameController::kLastShownKey);
    lists(5, c.fetched, 5);
    show();
    EXPECT_EQ(mg->OtherGameIndex, c.index);
    // The index is stored even when the card hides, so a missing picture costs one showing and
    // does not block the games after it. The default -1 is no valid index and exposes a missing
    // key.
    EXPECT_EQ(PlayerPrefs::GetInt(OtherGameController::kLastShownKey, -1), c.index);
    EXPECT_EQ(card->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(mg->OtherGameImage->sprite, ads->MgImgList[static_cast<size_t>(c.index)]);
    }
  }
  // No list at all: hidden, nothing stored.
  PlayerPrefs::SetInt(OtherGameController::kLastShownKey, 2);
  // With an empty list there is no next index to work out, so the stored 2 has to survive
  // untouched.
  lists(0, {}, 0);
  show();
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(OtherGameController::kLastShownKey, -1), 2);
}

TEST_F(MoreGamesCardTest, AClickOpensTheGamesLinkOnlyWhenItHasOne) {
  // A stored 0 brings up game 1, which has a picture but no link, as the only link belongs to game
  // 0.
  PlayerPrefs::SetInt(OtherGameController::kLastShownKey, 0);
  lists(3, {0, 1, 2}, 1);  // two pictures more than click links
  show();
  ASSERT_EQ(mg->OtherGameIndex, 1);
  clickPicture();
  EXPECT_EQ(engine::AddressOpener::openedCount(), 0);
  EXPECT_TRUE(card->activeSelf()) << "nothing to open: the card stays";

  // From the last of three games the card wraps to game 0, the one that has a link.
  PlayerPrefs::SetInt(OtherGameController::kLastShownKey, 2);
  show();
  ASSERT_EQ(mg->OtherGameIndex, 0);
  clickPicture();
  EXPECT_EQ(engine::AddressOpener::lastOpened(), "https://store/0");
  EXPECT_FALSE(card->activeSelf());
}

// The real first scene and menus, the sample documents served over HTTP.
class PromotionFlowTest : public MenusTest {
 protected:
  void SetUp() override {
    // Must run first: it opens the preferences written below, clears the scene registry and
    // switches the remote documents off, which this fixture then switches back on.
    MenusTest::SetUp();
    // Network state is static and outlives a test, so it is put back to its defaults here.
    engine::Network::offline = false;
    engine::Network::limits = {};
    engine::AddressOpener::reset();
    server.serveFolder(std::filesystem::path(RR_SOURCE_DIR) / "assets" / "remote");
    engine::Settings::define(XMLReader::kEnabledSetting, true);
    engine::Settings::define("remote.configHost", server.url());
    engine::Settings::define("remote.promotionHost.Harborlane", server.url());
    // Not the first launch, and no reward due: nothing of the reward pages over the menu.
    DateController::ResetClock();
    PlayerPrefs::SetString(DateController::kOfflineKey,
                           DateController::Encode(DateController::Now()));
    PlayerPrefs::SetString(DateController::kDailyGiftKey,
                           DateController::Encode(DateController::Now()));
    rr::RegisterLaunchScene();
    registerGameScenes();
  }
  void TearDown() override {
    // The world goes first, while the settings it ran with still exist. Clearing them afterwards
    // keeps this server's address from reaching the next test.
    MenusTest::TearDown();
    engine::Settings::clear();
  }
  // Only starts the first scene; reaching the menu takes longer and is left to untilMenu.
  void launch() {
    engine::SceneManager::LoadScene(0);
    frames(2);
  }
  // Until the menu is up, or false after `limit` seconds of game time.
  bool untilMenu(float limit) {
    // Counts a frame as 1/60 s, so a limit of 4 allows about 240 frames. The check comes before
    // the frame, which is why the last frame needs the one after the loop.
    for (float t = 0; t < limit; t += 1.0f / 60.0f) {
      if (activeScene() == "F_Menu") return true;
      frames(1);
    }
    return activeScene() == "F_Menu";
  }
  // The object at a path from a root's name, active or not.
  static engine::GameObject* at(std::string_view path) {
    // "PromotionCanvas/MenuAdPage" splits into the root "PromotionCanvas" and the rest
    // "MenuAdPage"; a path without a slash is all root and leaves the rest empty.
    std::string_view root = path.substr(0, path.find('/'));
    std::string_view rest = root.size() < path.size() ? path.substr(root.size() + 1) : "";
    engine::GameObject* found = nullptr;
    // Only objects without a parent count as roots, and the first full match wins. A root of the
    // right name that lacks the rest of the path does not end the search.
    engine::World::get().forEachObject([&](engine::GameObject* o) {
      if (found || o->name != root || o->transform()->parent()) return;
      if (rest.empty()) {
        found = o;
      } else if (engine::Transform* t = o->transform()->Find(rest)) {
        found = t->gameObject();
      }
    });
    return found;
  }
  // An object that does not exist counts as not shown, and so does an active one under an inactive
  // parent.
  static bool shown(const char* path) {
    engine::GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  static void back() {
    ScriptedInput::pressKey(KeyCode::Escape);
    frames(2);
  }
  // Serves the shipped ad configuration with one attribute changed.
  void serveAdConfigWith(const std::string& from, const std::string& to) {
    std::string doc;
    {
      std::ifstream in(std::filesystem::path(RR_SOURCE_DIR) /
                       "assets/remote/ads2018/allcomman.xml");
      doc.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the first occurrence changes, and `from` must be in the document: otherwise find
    // returns npos and replace throws. Call this before launch(), while the document has not been
    // requested yet.
    doc.replace(doc.find(from), from.size(), to);
    server.route("/ads2018/allcomman.xml", 200, doc);
  }
  // Made anew for each test, so hit counts start at zero, and destroyed only after TearDown has
  // emptied the world.
  HttpTestServer server;
};

TEST_F(PromotionFlowTest, TheMenuAdComesOnceAndItsCloseButtonWaits) {
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  EXPECT_GT(engine::Time::time, 2.9f) << "no menu-ad picture yet at start: the 3 s wait";
  ASSERT_NE(AdManager::instance->MenuAdTexture, nullptr);
  EXPECT_EQ(server.hits("/pictures/menu_ad.png"), 1);
  // The ad follows the menu by about a second, so 1.1 s is just enough to see it.
  seconds(1.1f);
  ASSERT_TRUE(shown("PromotionCanvas/MenuAdPage"));
  EXPECT_EQ(findButton("Btn_Play"), nullptr) << "the menu ad covers the menu";
  EXPECT_EQ(MenuAdPage::instance->MenuAdImg->texture, AdManager::instance->MenuAdTexture);
  // The ad has now been up for at least 2.3 s but not yet 2.5 s. One more second takes it past the
  // limit, and the button can be pressed.
  seconds(2.3f);
  EXPECT_EQ(findButton("Btn_MenuAdClose"), nullptr) << "out of reach for 2.5 s";
  seconds(1.0f);
  press("Btn_MenuAdClose");
  EXPECT_FALSE(shown("PromotionCanvas/MenuAdPage"));

  // Away to the settings and back to the main menu: the menu ad does not come again.
  press("Btn_Settings");
  frames(30);
  press("Btn_Home");
  // Far longer than the 1.1 s within which the ad came the first time, so a second showing would
  // be noticed.
  seconds(3.0f);
  EXPECT_FALSE(shown("PromotionCanvas/MenuAdPage"));

  // Tapping the picture would have opened its store page: the link is the sample's own.
  EXPECT_EQ(AdManager::instance->M_Ad_Configs.MenuAdLinkTo,
            "market://details?id=com.harborlane.forestrun");
}

TEST_F(PromotionFlowTest, BackOpensAndClosesTheExitDialogInTheMenusOnly) {
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  ASSERT_NE(AdManager::instance->ExitAdTexture, nullptr);
  // Half a second lets the menu settle and still ends before the ad comes up.
  frames(30);
  press("Btn_Play");  // leave the main page before the menu ad shows
  frames(30);
  const char* dialog = "PromotionCanvas/ExitPopUp/PopUp_Ad_Landscape";
  // From a page of the menu Back first goes back to the main page, in one step.
  back();
  EXPECT_FALSE(shown(dialog));
  ASSERT_TRUE(UI_Handler::_instance);
  // Page 1 is the main page, and Back shows the dialog only from there.
  EXPECT_EQ(UI_Handler::_instance->currentPage(), 1);
  back();
  EXPECT_TRUE(shown(dialog));
  EXPECT_EQ(ExitPopUp::instance->ExitAdImg_L->texture, AdManager::instance->ExitAdTexture);
  back();
  EXPECT_FALSE(shown(dialog));
  back();
  EXPECT_TRUE(shown(dialog)) << "a third press opens it again";
  press("Btn_ExitAd");
  EXPECT_EQ(engine::AddressOpener::lastOpened(), "market://details?id=com.harborlane.snowrider");
  EXPECT_TRUE(shown(dialog)) << "the dialog stays open";
  press("Btn_ExitNo");
  EXPECT_FALSE(shown(dialog));
  back();
  press("Btn_ExitYes");
  EXPECT_TRUE(engine::Application::quitRequested());
  // The quit request is kept in static state and would otherwise still be set for later tests.
  engine::Application::clearQuit();

  // In a ride Back is the ride's own.
  back();
  // The ride has to begin with the dialog closed, or the checks after it could not show that Back
  // was ignored.
  ASSERT_FALSE(shown(dialog));
  engine::SceneManager::LoadScene("Forest");
  frames(5);
  back();
  EXPECT_FALSE(shown(dialog));
  // The flag is checked as well as the object, so a dialog that counts as open without being
  // visible fails too.
  EXPECT_FALSE(ExitPopUp::instance->isNativeExtiOpened);
}

TEST_F(PromotionFlowTest, WithoutAnExitPictureBackShowsThePlainDialog) {
  // The game's own element is present but names no pictures, and there is no Landscape or Portrait
  // element to fall back on.
  server.route("/PromotionXmls/Racing.xml", 200,
               "<games><com.harborlane.ringrider mimg=\"\" linkto=\"\"/></games>");
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  frames(30);
  EXPECT_EQ(AdManager::instance->ExitAdTexture, nullptr);
  EXPECT_EQ(server.hits("/pictures/exit_ad.png"), 0);
  back();
  EXPECT_TRUE(shown("PromotionCanvas/ExitPopUp/PopUp_NoAd"));
  EXPECT_FALSE(shown("PromotionCanvas/ExitPopUp/PopUp_Ad_Landscape"));
  seconds(3.0f);
  EXPECT_FALSE(shown("PromotionCanvas/MenuAdPage")) << "no picture, no menu ad";
}

TEST_F(PromotionFlowTest, AdsSwitchedOffKeepTheExitPictureOutOfTheDialog) {
  serveAdConfigWith("AdsOn=\"1\"", "AdsOn=\"0\"");
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  frames(30);
  ASSERT_TRUE(AdManager::instance && ExitPopUp::instance);
  // Makes sure the changed attribute really arrived; without it the empty picture below would
  // prove nothing about the switch.
  ASSERT_EQ(AdManager::instance->M_Ad_Configs.IsAdsOn, 0);
  ASSERT_NE(AdManager::instance->ExitAdTexture, nullptr) << "the picture itself arrives";
  back();
  // With ads off Back still opens the dialog; only its picture is left out.
  ASSERT_TRUE(ExitPopUp::instance->isNativeExtiOpened);
  ASSERT_TRUE(ExitPopUp::instance->ExitAdImg_L);
  EXPECT_EQ(ExitPopUp::instance->ExitAdImg_L->texture, nullptr)
      << "with ads off the downloaded picture never reaches the dialog";
}

TEST_F(PromotionFlowTest, MenuAdSwitchedOffOpensTheMenuAtOnce) {
  serveAdConfigWith("MenuAdOn=\"1\"", "MenuAdOn=\"0\"");
  launch();
  // The limit of 1.5 s lies well below the 3 s wait for a picture, so a launch that waits fails
  // here.
  ASSERT_TRUE(untilMenu(1.5f)) << "the menu should not wait for a menu-ad picture";
  seconds(3.0f);
  EXPECT_FALSE(shown("PromotionCanvas/MenuAdPage"));
}

TEST_F(PromotionFlowTest, TheMainMenuCardShowsTheNextGameAtEveryShowing) {
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  frames(30);
  press("Btn_Play");  // away before the menu ad, which then stays away
  frames(30);
  // The path lookup also finds inactive objects, so it works although the Play page is now in
  // front. The pointer stays good because the loop changes pages, not scenes.
  auto* card = at("MenuCanvas/Page_Menu/MoreGamesSpot/MoreGamesCard");
  ASSERT_NE(card, nullptr);
  // The menu's first showing at launch took the first game; every later one the next.
  EXPECT_EQ(PlayerPrefs::GetInt(OtherGameController::kLastShownKey, -1), 0);
  int seen = -1;
  for (int visit = 0; visit < 4; ++visit) {
    press("Btn_Home");
    frames(90);
    auto* mg = card->GetComponent<OtherGameController>();
    EXPECT_TRUE(card->activeSelf()) << visit;
    // The launch took game 0 and the sample lists three games, so the four visits show 1, 2, 0 and
    // 1.
    EXPECT_EQ(mg->OtherGameIndex, (visit + 1) % 3) << visit;
    seen = mg->OtherGameIndex;
    press("Btn_Play");
    frames(30);
  }
  // Leaving the page must not move the index: the stored value is still the game last seen.
  EXPECT_EQ(PlayerPrefs::GetInt(OtherGameController::kLastShownKey, -1), seen);
}

TEST_F(PromotionFlowTest, TheFirstSceneAgainReadsNothingTwice) {
  launch();
  ASSERT_TRUE(untilMenu(4.0f));
  // Kept only to compare addresses: the second pass must end with the same reader, not with a new
  // one in its place.
  XMLReader* first = XMLReader::Instance.get();
  engine::SceneManager::LoadScene(0);
  ASSERT_TRUE(untilMenu(4.0f));
  EXPECT_EQ(XMLReader::Instance.get(), first);
  // The single hit comes from the first launch; a second read of the document would make it 2.
  EXPECT_EQ(server.hits("/ads2018/allcomman.xml"), 1);
  EXPECT_EQ(server.hits("/PromotionXmls/Racing.xml"), 1);
  // The canvas outlives the scene change, so building it again in the first scene would leave two
  // in the world.
  int canvases = 0;
  engine::World::get().forEachObject([&](engine::GameObject* o) {
    if (o->name == "PromotionCanvas") ++canvases;
  });
  EXPECT_EQ(canvases, 1);
  frames(30);
  back();
  EXPECT_TRUE(shown("PromotionCanvas/ExitPopUp/PopUp_Ad_Landscape")) << "one dialog, toggled once";
}

}  // namespace
}  // namespace rr::testing
