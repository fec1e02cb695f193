#include <cstdlib>
#include <random>
#include <vector>

#include "ads_fixture.h"
#include "engine/ui/text.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/ui/toast_handler.h"

using engine::AdFault;
using engine::DesktopAdNetwork;

namespace rr::testing {
namespace {

// Many rewarded videos, each with a fate drawn at random (a fault the network applies on
// its own thread, an early close, a failed load of the next one), while the frames run
// and the notifications race them. Every request must end one way: paid exactly once
// when the video both rewarded and closed, never otherwise.
TEST_F(AdsTest, RewardedVideosUnderRandomFaultsPayExactlyTheFinishedOnes) {
  int videos = 100000;
  if (const char* n = std::getenv("RR_STRESS_VIDEOS")) videos = std::atoi(n);
  engine::Settings::setFloat("ads.latency", 0.001f);
  engine::Settings::setBool("ads.lockstep", false);
  net().applySettings();
  makeServices();
  BuildFrameworkPopUps(ads);
  frames(1);
  ASSERT_TRUE(ToastHandler::Instance && ToastHandler::Instance->ToastTxt);
  engine::Text* toast = ToastHandler::Instance->ToastTxt.get();
  ads->RunActions(Actiontype::Launch_Ad, 1, 0);  // the run's first preload

  enum Fate { Watch, CloseEarly, Duplicate, RewardAfterClose, CloseWithoutReward, FailShow };
  std::mt19937 rng(20261224);
  std::vector<int> calls(static_cast<size_t>(videos), 0);
  int falseResults = 0, expectedPaid = 0, paid = 0, unavailable = 0, requestsMade = 0;
  // Frames race the network's thread; now and then one waits for it, so that a busy
  // machine only slows the run down.
  auto eventually = [](auto cond) {
    for (int i = 0; i < 4096; ++i) {
      if (cond()) return true;
      if (i % 64 == 63) net().waitIdle();
      frames(1);
    }
    return cond();
  };
  // The adapter at rest: a video loaded, or its load over and nothing on the way.
  auto settled = [&] { return rewardedReady() || !ac->IsRewardAdRequested; };

  for (int i = 0; i < videos; ++i) {
    ASSERT_TRUE(eventually(settled)) << "video " << i << " never loaded nor failed";
    bool ready = rewardedReady();
    auto fate = static_cast<Fate>(std::uniform_int_distribution<int>(0, 5)(rng));
    if (ready) {
      if (fate == Duplicate) net().injectFault(AdFault::Duplicate);
      if (fate == RewardAfterClose) net().injectFault(AdFault::RewardAfterClose);
      if (fate == CloseWithoutReward) net().injectFault(AdFault::CloseWithoutReward);
      if (fate == FailShow) net().injectFault(AdFault::FailShow);
    }
    // One in eight of the next loads fails, so some requests find nothing.
    if (std::uniform_int_distribution<int>(0, 7)(rng) == 0) net().injectFault(AdFault::FailLoad);

    ++requestsMade;
    toast->text.clear();
    ads->ShowRewardVideoWithCallback([&calls, &falseResults, i](bool rewarded) {
      ++calls[static_cast<size_t>(i)];
      if (!rewarded) ++falseResults;
    });
    bool pays = ready && (fate == Watch || fate == Duplicate || fate == RewardAfterClose);
    expectedPaid += pays;
    if (!ready) {
      // Nothing to play: the player is told, and one more load is on its way.
      ++unavailable;
      ASSERT_EQ(toast->text, "Reward ad not available now") << "video " << i;
      EXPECT_TRUE(ToastHandler::Instance->showing());
      EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
      continue;
    }
    ASSERT_EQ(toast->text, "") << "video " << i << " played and was toasted too";
    if (fate != FailShow) {
      ASSERT_EQ(onScreen(), DesktopAdNetwork::FullScreen::Rewarded) << "video " << i;
      if (fate == CloseEarly)
        net().close();
      else
        net().finish();
    }
    ASSERT_TRUE(eventually([&] { return ac->shownVideoClosed(); })) << "video " << i;
    if (pays) {
      ASSERT_TRUE(eventually([&] { return calls[static_cast<size_t>(i)] > 0; }));
    }
    // Room for a late reward or a repeated close to do harm.
    frames(2);
    net().waitIdle();
    frames(1);
    paid += calls[static_cast<size_t>(i)];
    ASSERT_EQ(calls[static_cast<size_t>(i)], pays ? 1 : 0)
        << "video " << i << " fate " << fate << (pays ? " should pay once" : " must not pay");
  }
  frames(10);
  int total = 0;
  for (int c : calls) total += c;
  EXPECT_EQ(total, paid) << "a callback ran after its video was settled";
  EXPECT_EQ(paid, expectedPaid);
  EXPECT_EQ(falseResults, 0);
  EXPECT_EQ(requestsMade, videos);
  // Every kind of ending happened.
  EXPECT_GT(unavailable, 0);
  EXPECT_GT(expectedPaid, videos / 4);
  RecordProperty("paid", paid);
  RecordProperty("unavailable", unavailable);
}

}  // namespace
}  // namespace rr::testing
