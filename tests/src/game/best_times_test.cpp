/*
 * Checks what is remembered about finished rides: best times, stars and the ghost file, along with
 * the text shown for times and gaps. Times and stars go through PlayerPrefs, which the fixture
 * opens on an empty folder, so each test starts with nothing stored. The ghost test saves one
 * recording, then damages its bytes in several ways and expects each load to be refused.
 */
#include "src/game/best_times.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "src/game/ghost_recording.h"
#include "src/game/time_trial.h"
#include "src/shared/my_game_prefs.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace rr;

namespace {
class BestTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    World::Reset();
    dir = FreshTestFolder("rr-best");
    ASSERT_TRUE(PlayerPrefs::Open(dir));
  }
  void TearDown() override {
    // Closed before its folder is removed, so the prefs are no longer open on files that are going
    // away.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    Log::setEcho(true);
  }
  std::filesystem::path dir;
};
}  // namespace

TEST_F(BestTimesTest, StoredOnlyWhenBetter) {
  // Zero stands for no time yet, and accordingly Record refuses a time of zero further down.
  EXPECT_EQ(BestTimes::Best(3), 0.0f);
  EXPECT_TRUE(BestTimes::Record(3, 42.5f));
  EXPECT_FALSE(BestTimes::Record(3, 42.5f));  // a tie is no new best
  EXPECT_FALSE(BestTimes::Record(3, 50.0f));
  EXPECT_FLOAT_EQ(BestTimes::Best(3), 42.5f);
  EXPECT_TRUE(BestTimes::Record(3, 40.0f));
  EXPECT_FLOAT_EQ(BestTimes::Best(3), 40.0f);
  EXPECT_EQ(BestTimes::Best(4), 0.0f);
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_FALSE(BestTimes::Record(3, bad));
  // Levels run from 1 to 20; the numbers just outside are refused.
  EXPECT_FALSE(BestTimes::Record(0, 10.0f));
  EXPECT_FALSE(BestTimes::Record(21, 10.0f));
  EXPECT_EQ(BestTimes::Format(40.0f), "0:40.0");
  EXPECT_EQ(BestTimes::Format(125.46f), "2:05.5");
}

TEST_F(BestTimesTest, GapToTheBestReadsInSignedTenths) {
  struct Case {
    float seconds;
    // The minus is the sign U+2212, not a hyphen. The sign follows the rounded value, so 0.04 and
    // -0.04 both show as a plain 0.0.
    const char* shown;
  } cases[] = {{-1.24f, "\u22121.2 s"}, {0.86f, "+0.9 s"}, {-12.36f, "\u221212.4 s"},
               {0.04f, "0.0 s"},        {-0.04f, "0.0 s"}, {3.0f, "+3.0 s"}};
  for (const Case& c : cases) EXPECT_EQ(rr::TimeTrial::FormatGap(c.seconds), c.shown) << c.seconds;
}

TEST_F(BestTimesTest, StarsByTimeLeft) {
  // The limits are shares of the total and belong to the higher side: 40 of 100 gives three stars,
  // 39.9 two, 25 still two, 24.9 one. A total of zero gives one star.
  struct Case {
    float left, total;
    int stars;
  } cases[] = {{40, 100, 3}, {39.9f, 100, 2}, {25, 100, 2}, {24.9f, 100, 1},
               {0, 100, 1},  {130, 100, 3},   {10, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(BestTimes::StarsFor(c.left, c.total), c.stars) << c.left << " of " << c.total;
}

TEST_F(BestTimesTest, StarsKeepTheirKeyAndFormatAndOnlyGrow) {
  PlayerPrefs::SetString(MyGamePrefs::LevelStars, MyGamePrefs::kDefaultLevelStars);
  BestTimes::RecordStars(2, 2);
  BestTimes::RecordStars(2, 1);
  BestTimes::RecordStars(20, 3);
  // One digit for each level, counted from the left: level 2 is the second place, level 20 the
  // last. The later 1 for level 2 did not lower its 2.
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::LevelStars), "02000000000000000003");
  EXPECT_EQ(BestTimes::Stars(2), 2);
  // A damaged string is mended to twenty places on the next write.
  PlayerPrefs::SetString(MyGamePrefs::LevelStars, "0x");
  // The place of level 2 holds an x, which counts as no stars.
  EXPECT_EQ(BestTimes::Stars(2), 0);
  BestTimes::RecordStars(1, 3);
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::LevelStars), "30000000000000000000");
}

TEST_F(BestTimesTest, GhostFileRoundTripsAndDamageIsIgnored) {
  GhostRecording rec;
  rec.level = 7;
  rec.bike = 2;
  for (int i = 0; i < 100; ++i)
    rec.poses.push_back({{i * 0.1f, 1.0f, -i * 0.25f}, Quaternion::Euler(0, i * 1.5f, 3.0f)});
  std::filesystem::path file = GhostRecording::FileFor(7, 2);
  EXPECT_EQ(file.parent_path().parent_path(), dir);
  ASSERT_TRUE(rec.Save(file));
  GhostRecording back;
  ASSERT_TRUE(back.Load(file));
  EXPECT_EQ(back.level, 7);
  EXPECT_EQ(back.bike, 2);
  ASSERT_EQ(back.poses.size(), rec.poses.size());
  for (size_t i = 0; i < rec.poses.size(); ++i) {
    EXPECT_EQ(back.poses[i].position, rec.poses[i].position);
    EXPECT_EQ(back.poses[i].rotation.w, rec.poses[i].rotation.w);
  }

  std::string good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Starts from the good bytes each time, so damage does not add up. True means that the load
  // failed and also left no poses behind.
  auto damaged = [&](auto change) {
    std::string bytes = good;
    change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    GhostRecording g;
    bool ok = g.Load(file);
    return !ok && g.poses.empty();
  };
  EXPECT_TRUE(damaged([](std::string& b) { b.resize(b.size() - 5); }));
  EXPECT_TRUE(damaged([](std::string& b) { b[0] = 'X'; }));
  EXPECT_TRUE(damaged([](std::string& b) { b[8] = 9; }));  // version
  EXPECT_TRUE(damaged([](std::string& b) { b += "extra"; }));
  // Read as a little-endian float these bytes are 0x7fffffff, a NaN. The length is unchanged, so
  // only a look at the values can refuse the file.
  EXPECT_TRUE(damaged([](std::string& b) { b.replace(28, 4, "\xff\xff\xff\x7f", 4); }));  // NaN
  EXPECT_TRUE(damaged([](std::string& b) { b.resize(10); }));
}
