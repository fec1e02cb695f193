/*
 * Drives the simulated advert network through whole adverts, from load to show to close, and
 * compares the order of the notifications with what is expected. Handlers write into a journal
 * from the network's thread; the test thread advances time by running main loop frames, waits for
 * the network to go quiet and then takes the journal. Settings choose latency, fill rate, viewer
 * and faults, and take effect once they are applied to the network. The network, the settings and
 * the overlay are shared by the whole process, so the fixture resets them around each test.
 */
#include "engine/services/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/render/screen.h"
#include "engine/services/ad_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// What the handlers saw, in order, and on which threads.
struct Journal {
  // Handlers append on the network's thread while the test thread takes, so both add() and take()
  // hold this lock.
  std::mutex mutex;
  Events events;
  // take() leaves this set alone, so it gathers the threads of a whole test, not those since the
  // last take().
  std::set<std::thread::id> threads;
  void add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(std::move(e));
    threads.insert(std::this_thread::get_id());
  }
  // Swapping empties the journal under the same lock that reads it. An event therefore turns up in
  // exactly one take(), and an empty result means nothing arrived since the previous call.
  Events take() {
    std::lock_guard<std::mutex> lock(mutex);
    Events out;
    out.swap(events);
    return out;
  }
};

class DesktopAdNetworkTest : public ::testing::Test {
 protected:
  // The settings must be cleared and defined before the world is reset, or the network would start
  // from values an earlier test left behind.
  void SetUp() override {
    Log::setEcho(false);
    Application::isHeadless = true;
    Settings::clear();
    DesktopAdNetwork::DefineSettings();
    World::Reset();  // also resets the network, which reads the settings
  }
  // Undoes what would leak into the next test through the singletons. The settings are cleared
  // before applySettings(), so that the network drops this test's latency, faults and viewer mode.
  void TearDown() override {
    AdOverlay::instance().drawWhenHeadless = false;
    World::Reset();
    Settings::clear();
    net().applySettings();
    Log::setEcho(true);
  }
  static DesktopAdNetwork& net() { return DesktopAdNetwork::instance(); }
  // The value is JSON text, so a string needs its own quotes unless setFromText takes it bare, as
  // with the viewer modes here. An error text fails the assertion, which leaves this helper before
  // applySettings() but does not stop the calling test.
  static void set(const std::string& key, const std::string& json) {
    ASSERT_EQ(Settings::setFromText(key, json), "");
    net().applySettings();
  }
  // Frames of 1/60 s for this many seconds, then until the network is quiet.
  static void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, since a product such as 0.6 * 60 may land just under
    // 36 and the cast would cut it to 35. Waiting afterwards lets the notifications due by then
    // reach the journal before the caller takes it.
    MainLoop::RunFrames(static_cast<int>(s * 60 + 0.5));
    net().waitIdle();
  }

  // Builds the listener for any of the three advert kinds. The handlers capture the fixture, so
  // the journal must outlive the advert; adverts are locals of the test body and are gone before
  // the fixture is.
  template <class Listener>
  Listener listener() {
    Listener l;
    l.onLoaded = [this] { journal.add("loaded"); };
    l.onFailedToLoad = [this](const std::string& e) { journal.add("failedToLoad: " + e); };
    l.onOpened = [this] { journal.add("opened"); };
    l.onClosed = [this] { journal.add("closed"); };
    // Banners have no failure to show and interstitials have no reward, so these assignments must
    // be discarded at compile time; a plain if would not compile for listeners lacking the member.
    if constexpr (!std::is_same_v<Listener, BannerView::Listener>)
      l.onFailedToShow = [this](const std::string&) { journal.add("failedToShow"); };
    if constexpr (std::is_same_v<Listener, RewardedAd::Listener>)
      l.onUserEarnedReward = [this](const AdReward&) { journal.add("reward"); };
    return l;
  }
  std::unique_ptr<RewardedAd> rewarded(
      const std::string& id = AdNetwork::sampleUnitIds().rewarded) {
    auto ad = net().createRewarded(id);
    ad->setListener(listener<RewardedAd::Listener>());
    return ad;
  }
  std::unique_ptr<InterstitialAd> interstitial(
      const std::string& id = AdNetwork::sampleUnitIds().interstitial) {
    auto ad = net().createInterstitial(id);
    ad->setListener(listener<InterstitialAd::Listener>());
    return ad;
  }
  // Loads and shows; the events of loading are dropped.
  template <class Ad>
  void loadAndShow(Ad& ad) {
    // 0.6 s is 36 frames, enough for the default latency, which lies between 0.4 and 0.6 s by the
    // first test. After show() no frames run, so the advert has opened but none of its time has
    // passed when this returns. A failed assertion leaves the helper, not the test.
    ad.load(AdRequest{});
    seconds(0.6);
    ASSERT_EQ(journal.take(), Events{"loaded"});
    ad.show();
    net().waitIdle();
  }
  // The close button's centre, as the overlay lays it out.
  static Vector2 closeButton() {
    // Computed afresh from the current screen size, so that the press lands where the overlay puts
    // the button at that size.
    Rect r = AdOverlay::LayoutFor(Screen::width(), Screen::height()).close;
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  Journal journal;
};

TEST_F(DesktopAdNetworkTest, LoadsAfterTheLatencyAtTheFillRate) {
  auto ad = rewarded();
  ad->load(AdRequest{});
  // 0.4 s and then 0.2 s more bracket the latency: nothing may arrive before it, and the load must
  // be done after it.
  seconds(0.4);
  EXPECT_TRUE(journal.take().empty());
  EXPECT_FALSE(ad->isLoaded());
  seconds(0.2);
  EXPECT_EQ(journal.take(), Events{"loaded"});
  EXPECT_TRUE(ad->isLoaded());

  // No fill at all: neither our own ids nor the sample ids of test mode fill, also with
  // the test-device mark every request of the game carries.
  set("ads.fillRate", "0");
  auto own = rewarded("rr-pub-1234567890123456/2000000001");
  own->load(AdRequest{});
  seconds(0.6);
  EXPECT_EQ(journal.take(), Events{"failedToLoad: No fill"});
  EXPECT_FALSE(own->isLoaded());
  AdRequestConfiguration marked;
  marked.testDeviceIds = {AdRequestConfiguration::kSimulatorDeviceId};
  net().setRequestConfiguration(marked);
  // The same advert object loads again after a failure, and once more below when the fill rate is
  // back at 1, so a failed load must not use it up.
  own->load(AdRequest{});
  auto sample = rewarded();
  sample->load(AdRequest{});
  seconds(0.6);
  EXPECT_EQ(journal.take(), (Events{"failedToLoad: No fill", "failedToLoad: No fill"}));
  EXPECT_FALSE(sample->isLoaded());

  set("ads.latency", "2");
  set("ads.fillRate", "1");
  own->load(AdRequest{});
  // 1.9 s is short of the 2 s latency and the next 0.2 s pass it, which shows that the new setting
  // governs a load started after the change.
  seconds(1.9);
  EXPECT_TRUE(journal.take().empty());
  seconds(0.2);
  EXPECT_EQ(journal.take(), Events{"loaded"});
}

TEST_F(DesktopAdNetworkTest, MalformedUnitIdsFailToLoadWithAnErrorText) {
  struct Case {
    const char* id;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {"", "Ad unit id is empty"},
      {"banner-1", "expected publisher/slot"},
      {"/1000000001", "expected publisher/slot"},
      {"rr-pub-0000000000000000/", "expected publisher/slot"},
      {"rr-pub-0000000000000000/12a4", "expected publisher/slot"},
      {"rr-pub/1000000001", "expected publisher/slot"},  // no account number
      {"rr-pub-1 /1000000001", "expected publisher/slot"},
      {"rr-pub-1234/5678/9", "expected publisher/slot"},
      {"rr-pub-1234/5678", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto ad = interstitial(c.id);
    ad->load(AdRequest{});
    seconds(0.6);
    Events got = journal.take();
    ASSERT_EQ(got.size(), 1u);
    if (*c.error) {
      // rfind with position 0 matches at the very start or not at all, so this is a prefix test;
      // the next line accepts the expected text anywhere in the message.
      EXPECT_EQ(got[0].rfind("failedToLoad: ", 0), 0u) << got[0];
      EXPECT_NE(got[0].find(c.error), std::string::npos) << got[0];
      EXPECT_FALSE(ad->isLoaded());
    } else {
      EXPECT_EQ(got[0], "loaded");
    }
  }
}

TEST_F(DesktopAdNetworkTest, RewardedWatchedToTheEndRewardsThenCloses) {
  auto ad = rewarded();
  loadAndShow(*ad);
  EXPECT_EQ(journal.take(), Events{"opened"});
  DesktopAdNetwork::ScreenState s = net().screen();
  EXPECT_EQ(s.fullScreen, DesktopAdNetwork::FullScreen::Rewarded);
  EXPECT_TRUE(s.testAd);
  seconds(3);
  // A video of 5 s with 3 s played has 2 s left; the tolerance of 0.05 s allows for three frames.
  // The 2.1 s below then run just past the end, to 5.1 s.
  EXPECT_NEAR(net().screen().secondsLeft, 2.0, 0.05);
  EXPECT_TRUE(journal.take().empty());
  seconds(2.1);
  EXPECT_EQ(journal.take(), (Events{"reward", "closed"}));
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::None);
  // A shown advert is spent.
  ad->show();
  net().waitIdle();
  EXPECT_EQ(journal.take(), Events{"failedToShow"});
}

TEST_F(DesktopAdNetworkTest, RewardedClosedEarlyOnlyCloses) {
  // By the player pressing close, and by the scripted viewer told to close early.
  set("ads.viewer.mode", "player");
  AdOverlay::instance().drawWhenHeadless = true;
  auto ad = rewarded();
  loadAndShow(*ad);
  seconds(2);
  EventSystem::Click(closeButton());
  net().waitIdle();
  EXPECT_EQ(journal.take(), (Events{"opened", "closed"}));
  // Runs past the moment the video would have ended by itself, so a reward still pending after the
  // early close would show up here.
  seconds(6);
  EXPECT_TRUE(journal.take().empty());

  set("ads.viewer.mode", "scripted");
  set("ads.viewer.rewarded", "closeEarly");
  auto next = rewarded();
  loadAndShow(*next);
  seconds(6);
  EXPECT_EQ(journal.take(), (Events{"opened", "closed"}));
  EXPECT_EQ(net().stats().closes, 2);
}

TEST_F(DesktopAdNetworkTest, InterstitialRefusesItsCloseFor2Seconds) {
  set("ads.viewer.mode", "player");
  AdOverlay::instance().drawWhenHeadless = true;
  auto ad = interstitial();
  loadAndShow(*ad);
  EXPECT_EQ(journal.take(), Events{"opened"});
  // The checks stand at 1.5 s and, after 0.6 s more, at 2.1 s, on either side of the 2 s limit.
  // Both the press on the button and the direct close() must be refused before it.
  seconds(1.5);
  EXPECT_FALSE(net().screen().closable);
  EventSystem::Click(closeButton());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // the advert took the press
  EXPECT_FALSE(net().close());
  net().waitIdle();
  EXPECT_TRUE(journal.take().empty());
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::Interstitial);
  seconds(0.6);
  EXPECT_TRUE(net().screen().closable);
  EventSystem::Click({10, 10});  // not the close button
  EventSystem::Click(closeButton());
  net().waitIdle();
  EXPECT_EQ(journal.take(), Events{"closed"});
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::None);

  // Headless the scripted viewer closes it after 2 s.
  set("ads.viewer.mode", "auto");
  auto next = interstitial();
  loadAndShow(*next);
  seconds(1.9);
  EXPECT_EQ(journal.take(), Events{"opened"});
  seconds(0.2);
  EXPECT_EQ(journal.take(), Events{"closed"});
}

TEST_F(DesktopAdNetworkTest, TheGameBelowAFullScreenAdvertGetsNoPress) {
  set("ads.viewer.mode", "player");
  AdOverlay::instance().drawWhenHeadless = true;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("Btn_Play", canvas->transform());
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Vector2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
  // Shows that the button works before any advert is up; without this, a count that stays at 1
  // later would prove nothing.
  EventSystem::Click(centre);
  ASSERT_EQ(clicks, 1);

  // Held when the advert opens, let go over it: no click; pressed on the advert: none.
  auto ad = interstitial();
  ad->load(AdRequest{});
  seconds(0.6);
  EventSystem::PointerDown(centre);
  ad->show();
  net().waitIdle();
  EventSystem::PointerUp(centre);
  EventSystem::Click(centre);
  EXPECT_EQ(clicks, 1);
  // Gets past the 2 s during which the interstitial refuses to close, so the press on its button
  // counts and the game can be clicked again.
  seconds(2.1);
  EventSystem::Click(closeButton());
  net().waitIdle();
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::None);
  EventSystem::Click(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(DesktopAdNetworkTest, EachFaultDoesWhatItSaysOnce) {
  struct Case {
    AdFault fault;
    Events events;  // of a rewarded video the viewer watches to the end
  };
  const Case cases[] = {
      {AdFault::FailLoad, {"failedToLoad: Internal error (injected fault)", "failedToShow"}},
      {AdFault::FailShow, {"loaded", "failedToShow"}},
      {AdFault::Duplicate, {"loaded", "opened", "opened", "reward", "reward", "closed", "closed"}},
      {AdFault::RewardAfterClose, {"loaded", "opened", "closed", "reward"}},
      {AdFault::CloseWithoutReward, {"loaded", "opened", "closed"}},
  };
  const Events normal{"loaded", "opened", "reward", "closed"};
  // Does not use loadAndShow(), which insists on a successful load. show() is called even when the
  // load failed, which is why FailLoad expects "failedToShow" after its error.
  auto watch = [&] {
    auto ad = rewarded();
    ad->load(AdRequest{});
    seconds(0.6);
    ad->show();
    seconds(5.1);
    return journal.take();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AdFaultName(c.fault));
    net().injectFault(c.fault);
    EXPECT_EQ(watch(), c.events);
    EXPECT_EQ(watch(), normal);  // one-shot
  }
  // From the settings, on every video.
  set("ads.faults", "[\"rewardAfterClose\"]");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(watch(), (Events{"loaded", "opened", "closed", "reward"}));
  // Faults that do not fit an interstitial wait for a rewarded video.
  set("ads.faults", "[]");
  // The interstitial must run its normal course and leave the injected fault in place; the video
  // watched after it then closes without a reward.
  net().injectFault(AdFault::CloseWithoutReward);
  auto inter = interstitial();
  loadAndShow(*inter);
  seconds(2.1);
  EXPECT_EQ(journal.take(), (Events{"opened", "closed"}));
  EXPECT_EQ(watch(), (Events{"loaded", "opened", "closed"}));
}

TEST_F(DesktopAdNetworkTest, NotificationsArriveOnTheNetworksOwnThread) {
  // In lockstep the main loop waits while the network works; free, it never waits.
  for (const char* lockstep : {"true", "false"}) {
    SCOPED_TRACE(lockstep);
    set("ads.lockstep", lockstep);
    std::atomic<bool> initialised{false};
    std::thread::id initThread;
    // initThread is a plain variable written before the atomic flag. Once the test has read the
    // flag as true, it may read the thread id without a lock. The lambda refers to locals of this
    // loop pass, so it has to run before the pass ends.
    net().initialize([&](const AdInitStatus& s) {
      initThread = std::this_thread::get_id();
      initialised = s.ready;
    });
    auto ad = rewarded();
    loadAndShow(*ad);
    seconds(5.1);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(journal.take(), (Events{"opened", "reward", "closed"}));
    // The journal keeps its threads over both passes, so a single entry also means lockstep and
    // free running notify from the same thread.
    ASSERT_EQ(journal.threads.size(), 1u);
    EXPECT_NE(*journal.threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(initThread, *journal.threads.begin());
  }
}

TEST_F(DesktopAdNetworkTest, DestroyWaitsForARunningHandlerAndSilencesTheRest) {
  set("ads.lockstep", "false");
  set("ads.latency", "0");
  std::atomic<bool> inside{false}, finished{false};
  auto ad = net().createRewarded(AdNetwork::sampleUnitIds().rewarded);
  RewardedAd::Listener l;
  l.onLoaded = [&] {
    inside = true;
    // Keeps the handler busy long enough for destroy() to be called in the middle of it. If
    // destroy() returned without waiting, finished would still be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  };
  ad->setListener(l);
  ad->load(AdRequest{});
  while (!inside) std::this_thread::yield();
  ad->destroy();
  EXPECT_TRUE(finished);

  // Destroyed while loading: nothing more arrives.
  set("ads.latency", "0.5");
  auto other = rewarded();
  other->load(AdRequest{});
  // The load has 0.5 s to go when its owner drops it; the full second that follows would have let
  // the notification through.
  other.reset();
  seconds(1);
  EXPECT_TRUE(journal.take().empty());
}

TEST_F(DesktopAdNetworkTest, BannerShowsOnLoadHidesAndOpensOnAPress) {
  AdOverlay::instance().drawWhenHeadless = true;
  auto banner =
      net().createBanner(AdNetwork::sampleUnitIds().banner, AdSize::Banner(), AdPosition::Bottom);
  banner->setListener(listener<BannerView::Listener>());
  banner->load(AdRequest{});
  EXPECT_FALSE(net().screen().bannerVisible);
  seconds(0.6);
  EXPECT_EQ(journal.take(), Events{"loaded"});
  EXPECT_TRUE(net().screen().bannerVisible);
  Rect strip = AdOverlay::LayoutFor(Screen::width(), Screen::height()).banner;
  EXPECT_EQ(strip.y, 0.0f);
  // A single press gives both "opened" and "closed" with no frames in between. The same press
  // after hide() must pass through to whatever lies below.
  EventSystem::Click({strip.x + strip.width / 2, strip.y + strip.height / 2});
  net().waitIdle();
  EXPECT_EQ(journal.take(), (Events{"opened", "closed"}));
  banner->hide();
  EXPECT_FALSE(net().screen().bannerVisible);
  EventSystem::Click({strip.x + strip.width / 2, strip.y + strip.height / 2});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  banner->show();
  EXPECT_TRUE(net().screen().bannerVisible);
  banner.reset();
  EXPECT_FALSE(net().screen().bannerVisible);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(DesktopAdNetworkTest, RunsFreeThroughManyFaultyVideosWhileTheMainLoopRuns) {
  // Free-running and instant, with every fault at random: each video still ends, once.
  set("ads.lockstep", "false");
  set("ads.durationScale", "0");
  set("ads.faults",
      "[\"failLoad\", \"failShow\", \"duplicate\", \"rewardAfterClose\", "
      "\"closeWithoutReward\"]");
  set("ads.faultRate", "0.5");
  set("ads.seed", "7");
  // The counters are atomic because handlers raise them on the network's thread while the loops
  // below poll them. A Video is declared before its advert, so it outlives the handlers that refer
  // to it.
  struct Video {
    std::atomic<int> loaded{0}, failed{0}, closed{0}, rewards{0}, failedToShow{0};
  };
  const int kVideos = 2000;
  // This count hides the fixture's rewarded() helper inside the test, so the adverts are made
  // through createRewarded() directly.
  int ended = 0, rewarded = 0;
  for (int i = 0; i < kVideos; ++i) {
    Video v;
    auto ad = net().createRewarded(AdNetwork::sampleUnitIds().rewarded);
    RewardedAd::Listener l;
    l.onLoaded = [&] { ++v.loaded; };
    l.onFailedToLoad = [&](const std::string&) { ++v.failed; };
    l.onFailedToShow = [&](const std::string&) { ++v.failedToShow; };
    l.onUserEarnedReward = [&](const AdReward&) { ++v.rewards; };
    l.onClosed = [&] { ++v.closed; };
    ad->setListener(l);
    ad->load(AdRequest{});
    while (!v.loaded && !v.failed) {
      MainLoop::Frame(1.0f / 60);
      net().screen();
    }
    if (v.loaded) {
      ad->show();
      // Every other video the player races the network to the close button.
      while (!v.closed && !v.failedToShow) {
        MainLoop::Frame(1.0f / 60);
        if (i % 2) net().close();
      }
    }
    // The counts are read after this, when no handler can change them any more. The loop above
    // stops at the first close, while a duplicate or a late reward may still be on its way.
    ad.reset();  // waits for a handler still running
    // Two is the most a video may report, as the duplicate fault sends the reward and the close
    // twice.
    EXPECT_LE(v.rewards, 2);
    EXPECT_LE(v.closed, 2);
    // Adds 1 at most, however many endings were counted: a video closed twice by the duplicate
    // fault is still one ended video. That lets the total be compared with kVideos exactly.
    ended += v.closed > 0 || v.failedToShow > 0 || v.failed > 0;
    rewarded += v.rewards > 0;
  }
  EXPECT_EQ(ended, kVideos);
  EXPECT_GT(rewarded, 0);
  EXPECT_LT(rewarded, kVideos);
}

}  // namespace
}  // namespace engine
