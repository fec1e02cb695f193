#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/reward_math.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace rr;
using namespace std::chrono_literals;
using Moment = DateController::Moment;
using TimeSpan = DateController::TimeSpan;

namespace {

Moment unixSeconds(int64_t s) {
  return Moment(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(s)));
}

// The reward clock made to read `m` now.
void setNow(Moment m) {
  DateController::ResetClock();
  DateController::MoveClock(m - DateController::Now());
}

class RewardClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    World::Reset();
    DateController::ResetClock();
    dir = FreshTestFolder("rr-clock");
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    if (const char* tz = std::getenv("TZ")) savedTz = tz;
  }
  void TearDown() override {
    if (savedTz)
      setenv("TZ", savedTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    World::Reset();
    DateController::ResetClock();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    Log::setEcho(true);
  }
  // A launch: the services object with the clock, through its first frame.
  static DateController* launch() {
    World::Reset();
    auto* clock = GameObject::Create("Services")->AddComponent<DateController>();
    MainLoop::RunFrames(1);
    return clock;
  }
  static double seconds(TimeSpan s) { return std::chrono::duration<double>(s).count(); }

  std::filesystem::path dir;
  std::optional<std::string> savedTz;
};

TEST_F(RewardClockTest, FixedInstantsEncodeAndDecodeBothWays) {
  struct Case {
    const char* instant;
    Moment moment;
    const char* text;
  } cases[] = {
      {"0001-01-01T00:00Z", Moment(TimeSpan(-DateController::kUnixEpochTicks)),
       "-9223372036854775808"},
      {"1970-01-01T00:00Z", unixSeconds(0), "-8602016068854775808"},
      {"2025-01-01T00:00Z", unixSeconds(1735689600), "-8584659172854775808"},
      {"2025-01-01T00:00:00.0000001Z", unixSeconds(1735689600) + TimeSpan(1),
       "-8584659172854775807"},
      {"9999-12-31T23:59:59.9999999Z",
       Moment(TimeSpan(DateController::kMaxTicks - DateController::kUnixEpochTicks)),
       "-6067993060854775809"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instant);
    EXPECT_EQ(DateController::Encode(c.moment), c.text);
    std::optional<Moment> back = DateController::Decode(c.text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time_since_epoch().count(), c.moment.time_since_epoch().count());
  }
}

TEST_F(RewardClockTest, UnreadableTextDecodesToNothing) {
  const char* bad[] = {"",
                       "abc",
                       "12345",                  // positive: no kind bit
                       "638712864000000000",     // the bare tick count
                       "-1",                     // every tick bit: beyond the calendar
                       "-4611686018427387905",   // kind 2, ticks beyond the calendar
                       "99999999999999999999",   // beyond 64 bits
                       " -8584659172854775808",  // surrounded by anything
                       "-8584659172854775808 ",
                       "-8584659172854775808x",
                       "-85846591.72854775808"};
  for (const char* text : bad) EXPECT_FALSE(DateController::Decode(text)) << '"' << text << '"';
}

// Elapsed time is the difference of UTC instants: a time zone, or a daylight-saving
// change in between, moves neither the stored text nor the span.
TEST_F(RewardClockTest, ElapsedTimeIgnoresTimeZoneAndDaylightSaving) {
  // 2025-03-09 06:30 UTC is 01:30 in New York, half an hour before clocks go forward;
  // 2025-10-26 00:30 UTC is 02:30 in Berlin, half an hour before they go back.
  struct Case {
    const char* tz;
    Moment stored;
  } cases[] = {
      {"UTC", unixSeconds(1741501800)},
      {"America/New_York", unixSeconds(1741501800)},
      {"EST5EDT,M3.2.0,M11.1.0", unixSeconds(1741501800)},
      {"Europe/Berlin", unixSeconds(1761438600)},
      {"Australia/Lord_Howe", unixSeconds(1761438600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    tzset();
    PlayerPrefs::DeleteAll();
    setNow(c.stored);
    DateController* clock = launch();  // first start: both moments are "now"
    std::string text = PlayerPrefs::GetString(DateController::kOfflineKey);
    // Across the change: two wall-clock hours on the local clock, yet one hour passed.
    DateController::MoveClock(1h);
    EXPECT_NEAR(seconds(clock->GetTimeSpanDifference_OfflineEarnings()), 3600.0, 1.0);
    EXPECT_NEAR(seconds(clock->GetTimeSpanDifference_DailyGift()), 3600.0, 1.0);
    // What was stored is the same text in every zone.
    setenv("TZ", "UTC", 1);
    tzset();
    DateController::ResetClock();
    EXPECT_EQ(text.substr(0, 14), DateController::Encode(c.stored).substr(0, 14));
  }
}

TEST_F(RewardClockTest, FirstStartStoresBothMomentsAndLaterStartsNone) {
  setNow(unixSeconds(1735689600));
  launch();
  std::string offline = PlayerPrefs::GetString(DateController::kOfflineKey);
  std::string daily = PlayerPrefs::GetString(DateController::kDailyGiftKey);
  EXPECT_EQ(offline.substr(0, 10), "-858465917");
  EXPECT_EQ(daily.substr(0, 10), "-858465917");

  // A later start, a day on: nothing is written until a page asks.
  DateController::MoveClock(24h);
  DateController* later = launch();
  EXPECT_EQ(PlayerPrefs::GetString(DateController::kOfflineKey), offline);
  EXPECT_EQ(PlayerPrefs::GetString(DateController::kDailyGiftKey), daily);
  EXPECT_NEAR(seconds(later->GetTimeSpanDifference_DailyGift()), 86400.0, 1.0);

  // Only the offline key decides: with it present, a missing daily moment is not
  // written at start, but the daily query counts from then on instead of never.
  PlayerPrefs::DeleteKey(DateController::kDailyGiftKey);
  DateController* third = launch();
  EXPECT_FALSE(PlayerPrefs::HasKey(DateController::kDailyGiftKey));
  EXPECT_NEAR(seconds(third->GetTimeSpanDifference_DailyGift()), 0.0, 1.0);
  ASSERT_TRUE(PlayerPrefs::HasKey(DateController::kDailyGiftKey));
  DateController::MoveClock(25h);
  EXPECT_NEAR(seconds(third->GetTimeSpanDifference_DailyGift()), 25 * 3600.0, 1.0);
}

TEST_F(RewardClockTest, CorruptMomentsReadAsAboutZeroAndCountFromThen) {
  DateController* clock = launch();
  for (const char* text : {"", "abc", "12345"}) {
    SCOPED_TRACE(text);
    PlayerPrefs::SetString(DateController::kOfflineKey, text);
    PlayerPrefs::SetString(DateController::kDailyGiftKey, text);
    EXPECT_NEAR(seconds(clock->GetTimeSpanDifference_OfflineEarnings()), 0.0, 1.0);
    EXPECT_NEAR(seconds(clock->GetTimeSpanDifference_DailyGift()), 0.0, 1.0);
    // Replaced by a readable moment: the rewards come due again.
    EXPECT_TRUE(DateController::Decode(PlayerPrefs::GetString(DateController::kOfflineKey)));
    EXPECT_TRUE(DateController::Decode(PlayerPrefs::GetString(DateController::kDailyGiftKey)));
  }
  // A clock set back gives a negative span, not a huge one.
  clock->SetOfflineEarningLastTime();
  DateController::MoveClock(-3h);
  EXPECT_NEAR(seconds(clock->GetTimeSpanDifference_OfflineEarnings()), -3 * 3600.0, 1.0);
}

TEST_F(RewardClockTest, OfflineEarningsCountWholeHoursUpToFive) {
  struct Case {
    double hours;
    int rate, coins;
  } cases[] = {{0.99, 200, 0},
               {1.0, 200, 200},
               {2.9, 200, 400},
               {5.0, 200, 1000},
               {7.0, 200, 1000},
               {1e9, 200, 1000},
               {-3.0, 200, 0},
               {std::nan(""), 200, 0},
               {1e300 * 1e300, 200, 1000},
               {4.0, 1'000'000'000, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(RewardMath::OfflineEarnings(c.rate, c.hours), c.coins);
  }
  EXPECT_EQ(RewardMath::Twice(RewardMath::OfflineEarnings(200, 1e9)), 2000);
  EXPECT_EQ(RewardMath::Sum(INT_MAX, 100), INT_MAX);
  EXPECT_EQ(RewardMath::Twice(INT_MAX), INT_MAX);
}

}  // namespace
