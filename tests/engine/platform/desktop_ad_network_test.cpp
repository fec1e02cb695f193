/*
 * Takes a rewarded ad from load to close on the desktop ad network and checks which listener
 * callbacks arrive, and in what order. The handlers write into a journal behind a mutex, and the
 * test drains it after running frames and waiting for the network to go idle. The settings must be
 * defined before World::Reset, which also resets the network.
 */
#include "engine/platform/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

// What the handlers saw, in order, and on which thread.
struct Journal {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Empties the event list as it hands it over, so each expectation sees just what came since the
  // last take; threads keeps growing.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex);
    auto out = events;
    events.clear();
    return out;
  }
};

class DesktopAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Application::isHeadless = true;
    Settings::clear();
    DesktopAdNetwork::DefineSettings();
    World::Reset();  // also resets the network
  }
  void TearDown() override {
    World::Reset();
    Settings::clear();
    // Comes after the clear, so the network is not left on the settings this test defined.
    net().applySettings();
    Log::setEcho(true);
  }
  static DesktopAdNetwork& net() { return DesktopAdNetwork::instance(); }
  // Game seconds at 60 frames a second, then until the network is quiet.
  static void seconds(double s) {
    // The added 0.5 rounds to the nearest frame instead of cutting down: 0.4 s gives 24.5, hence
    // 24 frames.
    MainLoop::RunFrames(static_cast<int>(s * 60 + 0.5));
    net().waitIdle();
  }
  std::unique_ptr<RewardedAd> rewarded(const std::string& id) {
    auto ad = net().createRewarded(id);
    // The handlers capture the fixture, so the returned ad must not outlive it.
    RewardedAd::Listener l;
    l.onLoaded = [this] { journal.add("loaded"); };
    l.onFailedToLoad = [this](const std::string& e) { journal.add("failedToLoad: " + e); };
    l.onOpened = [this] { journal.add("opened"); };
    l.onFailedToShow = [this](const std::string&) { journal.add("failedToShow"); };
    l.onUserEarnedReward = [this](const AdReward&) { journal.add("reward"); };
    l.onClosed = [this] { journal.add("closed"); };
    ad->setListener(std::move(l));
    return ad;
  }
  Journal journal;
  const std::string id = AdNetwork::sampleUnitIds().rewarded;
};

TEST_F(DesktopAdNetworkTest, RewardedLoadsAfterTheLatencyAndIsWatchedToTheEnd) {
  auto ad = rewarded(id);
  ad->load(AdRequest{});
  seconds(0.4);
  EXPECT_TRUE(journal.take().empty());
  EXPECT_FALSE(ad->isLoaded());
  // Brings the total to 36 frames, 0.6 s, so the load has to finish between 0.4 and 0.6 s.
  seconds(0.2);
  EXPECT_EQ(journal.take(), std::vector<std::string>{"loaded"});
  ASSERT_TRUE(ad->isLoaded());

  ad->show();
  net().waitIdle();
  EXPECT_EQ(journal.take(), std::vector<std::string>{"opened"});
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::Rewarded);
  seconds(5.1);
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(net().screen().fullScreen, DesktopAdNetwork::FullScreen::None);
}

}  // namespace
}  // namespace engine
