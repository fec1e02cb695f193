/*
 * Feeds JSON text to the level and bike readers and checks both what they return and how their
 * errors are worded. Made-up data goes into a temporary folder through the fixture, while the
 * shipped data is read from the source tree. The failing level cases start from one good level and
 * swap one piece of its text, so a failure points at that piece. A reader reports trouble by
 * giving a false result and filling err, which the tests print when a load they need fails. The
 * short and the full read run on the same files and must agree.
 */
#include "src/content/level_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "src/content/bike_catalog.h"

namespace rr::testing {

namespace {

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process share the path, so TearDown has to empty it between them.
    dir = std::filesystem::temp_directory_path() / ("rr-leveldata-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Set anew before each test because assetsPath is shared by the whole program and the summary
    // test points it at its own folder without putting it back.
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces a file of the same name. The unnamed stream closes at the end of its statement, so
  // the text is on disk before the path is handed to a reader. Folders inside name must already
  // exist.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::path p = dir / name;
    std::ofstream(p) << text;
    return p;
  }
  std::filesystem::path dir;
};

// The case tables below search this text for exact pieces and change the first match, so spacing,
// order and numbers matter here. Some fields are left out on purpose of the checks on defaults:
// the first ring has no size, the second obstacle no tag.
const char* kGood = R"({"level": 3, "time": 45, "reward": 300,
  "start": {"position": [0, 0.5, 0], "yaw": 90},
  "rings": [{"position": [0, 3, 20]}, {"position": [10, 3, 40], "yaw": 30, "size": 8}],
  "coins": [[0, 1, 10]],
  "hazards": [{"position": [5, 0, 30], "size": [2, 1, 2], "kind": "fire"}],
  "obstacles": [{"position": [-5, 1, 30], "size": [2, 2, 2], "tag": "RockObstacle"},
                {"position": [-9, 1, 30], "size": [2, 2, 2], "trigger": true}],
  "boosters": [{"position": [0, 0, 25]}],
  "water": [{"position": [0, 0, 60], "size": [30, 0.2, 12]}],
  "ramps": [{"position": [0, 0, 80], "size": [6, 0.5, 10], "pitch": 10}],
  "props": [{"kind": "pine", "position": [20, 0, 20], "scale": 1.5}]})";

}  // namespace

TEST_F(DataFiles, AGoodLevelReadsEveryField) {
  std::string err;
  auto d = LoadLevelData(write("level_03.json", kGood), err);
  ASSERT_TRUE(d) << err;
  EXPECT_EQ(d->number, 3);
  EXPECT_EQ(d->time, 45);
  EXPECT_EQ(d->reward, 300);
  EXPECT_FLOAT_EQ(d->startYaw, 90);
  ASSERT_EQ(d->rings.size(), 2u);
  // The first ring gives no size, so 6 is the reader's default.
  EXPECT_FLOAT_EQ(d->rings[0].size, 6.0f);
  EXPECT_FLOAT_EQ(d->rings[1].yaw, 30);
  EXPECT_EQ(d->coins.size(), 1u);
  EXPECT_EQ(d->hazards[0].kind, "fire");
  EXPECT_EQ(d->obstacles[0].tag, "RockObstacle");
  EXPECT_FALSE(d->obstacles[0].trigger);
  // An obstacle without a tag gets "Obstacle". For a trigger a longer tag such as "BigObstacle" is
  // refused, as a case in the next test shows.
  EXPECT_EQ(d->obstacles[1].tag, "Obstacle");
  EXPECT_TRUE(d->obstacles[1].trigger);
  EXPECT_EQ(d->water.size(), 1u);
  EXPECT_FLOAT_EQ(d->ramps[0].pitch, 10);
  EXPECT_EQ(d->props[0].kind, "pine");
}

TEST_F(DataFiles, BadLevelsNameTheFileAndTheField) {
  struct Case {
    std::string from, to, message;
  };
  std::string manyCoins = "\"coins\": [";
  for (int i = 0; i < 200000; ++i) manyCoins += "[0, 1, 10],";
  // Turns the comma after the last entry into the closing bracket. The list is then valid JSON,
  // and the limit on entries is what refuses it rather than the parser.
  manyCoins.back() = ']';
  // Each message is only the beginning of the expected error, so the wording after it may change
  // freely. The value 1e39 is a valid JSON number but lies above the largest float, about 3.4e38,
  // so it fails as not finite, while 1e9 fits a float and fails on the 600 m limit.
  const Case cases[] = {
      // Values that would hang the scenery's layout, overflow a float, or end the ride
      // before it begins.
      {R"([0, 3, 20])", R"([1e9, 3, 20])",
       "level_03.json: rings[0].position: x and z must lie within 600 m of the middle"},
      {R"([0, 3, 20])", R"([1e39, 3, 20])", "level_03.json: rings[0].position[0]: not a finite"},
      {R"([0, 1, 10])", R"([0, 1e4, 10])", "level_03.json: coins[0]: y must lie between -50 and"},
      {R"([0, 0.5, 0])", R"([0, 0.5, -700])", "level_03.json: start.position: x and z"},
      {R"([20, 0, 20])", R"([20, 0, 601])", "level_03.json: props[0].position: x and z"},
      {R"("rings": [{"position": [0, 3, 20]}, {"position": [10, 3, 40], "yaw": 30, "size": 8}])",
       R"("rings": [])", "level_03.json: rings: at least one ring is needed"},
      {R"("coins": [[0, 1, 10]])", manyCoins,
       "level_03.json: coins: at most 1000 entries, found 200000"},
      {R"("size": 8)", R"("size": 1e30)", "level_03.json: rings[1].size: must be at most 200"},
      {R"("scale": 1.5)", R"("scale": 50)", "level_03.json: props[0].scale: must be at most 10"},
      {R"("time": 45)", R"("time": 86400)", "level_03.json: time: must be at most 3600"},
      {R"("reward": 300)", R"("reward": 2000000000)", "level_03.json: reward: must be at most"},
      {R"("time": 45)", R"("time": 0)", "level_03.json: time: must be above 0"},
      {R"("time": 45,)", "", "level_03.json: time: missing"},
      {R"([10, 3, 40])", R"([10, 3])", "level_03.json: rings[1].position: expected 3 numbers"},
      {R"("size": 8)", R"("size": -1)", "level_03.json: rings[1].size: must be above 0"},
      {R"([0, 1, 10])", R"([0, "x", 10])", "level_03.json: coins[0][1]: expected a number"},
      {R"("kind": "fire")", R"("kind": "lava")", "level_03.json: hazards[0].kind"},
      {R"("tag": "RockObstacle")", R"("tag": "Rock")",
       "level_03.json: obstacles[0].tag: must contain"},
      {R"("trigger": true)", R"("trigger": true, "tag": "BigObstacle")",
       "level_03.json: obstacles[1].tag: a trigger obstacle"},
      {R"("pitch": 10)", R"("pitch": 60)", "level_03.json: ramps[0].pitch"},
      {R"("kind": "pine")", R"("kind": "palm")", "level_03.json: props[0].kind: unknown prop"},
      {R"("size": [30, 0.2, 12])", R"("size": [30, 0, 12])", "level_03.json: water[0].size"},
      {R"("reward": 300,)", R"("reward": 300,,)", "level_03.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string text = kGood;
    size_t at = text.find(c.from);
    // Stops the test when an edit to the good level has removed the piece a case wants to change;
    // otherwise the case would have nothing to replace.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::string err;
    EXPECT_FALSE(LoadLevelData(write("level_03.json", text), err)) << c.message;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // err begins with the message.
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << "got: " << err;
  }
  std::string err;
  // Nothing was written under this name. The error gives the file name alone, without the folder.
  EXPECT_FALSE(LoadLevelData(dir / "level_99.json", err));
  EXPECT_EQ(err.rfind("level_99.json: no such file", 0), 0u) << err;
}

TEST_F(DataFiles, AuthoredRingsReplaceOnlyTheRings) {
  std::filesystem::path p = write("level_03.json", kGood);
  std::string err;
  // The markers turn one corner: from the first to the second the path runs along +x, which is yaw
  // 90, and from the second to the third along +z, which is yaw 0. Marker height 0.8 comes back as
  // ring height 3.
  ASSERT_TRUE(WriteLevelRings(p, {{0, 0.8f, 10}, {10, 0.8f, 10}, {10, 0.8f, 30}}, 6.0f, err))
      << err;
  auto d = LoadLevelData(p, err);
  ASSERT_TRUE(d) << err;
  ASSERT_EQ(d->rings.size(), 3u);
  EXPECT_NEAR(d->rings[0].yaw, 90.0f, 0.01f);  // towards the next marker
  EXPECT_NEAR(d->rings[1].yaw, 0.0f, 0.01f);
  EXPECT_NEAR(d->rings[0].position.y, 3.0f, 0.01f);
  EXPECT_EQ(d->coins.size(), 1u);
  EXPECT_EQ(d->props.size(), 1u);
  // No markers at all: the level keeps its rings rather than become unplayable.
  EXPECT_FALSE(WriteLevelRings(p, {}, 6.0f, err));
  EXPECT_NE(err.find("at least one ring"), std::string::npos) << err;
  // The refused write must leave the file as it was: three rings are those of the earlier save,
  // where the good level started with two.
  auto kept = LoadLevelData(p, err);
  ASSERT_TRUE(kept) << err;
  EXPECT_EQ(kept->rings.size(), 3u);
}

// The summary of a level not being built: the head of the file, checked as a full read
// checks it, wherever the head's fields stand in the file.
TEST_F(DataFiles, ASummaryReadsAndChecksTheHeadOfTheFile) {
  // The summary and the full read take a level number and not a path, so the assets folder is
  // moved to where the test can write levels/level_03.json.
  engine::Application::assetsPath = dir;
  std::filesystem::create_directories(dir / "levels");
  std::filesystem::path p = write("levels/level_03.json", kGood);
  std::string err;
  // The first pass reads the file as written above, the second after WriteLevelRings has saved it
  // again. The expected head is the same for both.
  for (bool rewritten : {false, true}) {
    // The editor writes the keys in another order: the time after every list.
    if (rewritten) {
      ASSERT_TRUE(WriteLevelRings(p, {{0, 0.8f, 10}}, 6.0f, err)) << err;
    }
    auto d = LoadLevelSummary(3, err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->number, 3);
    EXPECT_EQ(d->time, 45);
    EXPECT_EQ(d->reward, 300);
    EXPECT_FLOAT_EQ(d->startPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(d->startYaw, 90);
    // The file has rings, coins and props in both passes; a summary leaves these lists empty.
    EXPECT_TRUE(d->rings.empty() && d->coins.empty() && d->props.empty());
  }

  struct Case {
    std::string from, to, message;
  };
  // Faults in the head of the file only, since a summary has no lists to judge. A level number
  // that disagrees with the file name is one of them, and the last case swaps the whole text for
  // an array.
  const Case cases[] = {
      {R"("time": 45)", R"("time": 0)", "level_03.json: time: must be above 0"},
      {R"("time": 45,)", "", "level_03.json: time: missing"},
      {R"("reward": 300)", R"("reward": 2.5)", "level_03.json: reward: expected a whole number"},
      {R"([0, 0.5, 0])", R"([0, 0.5])", "level_03.json: start.position: expected 3 numbers"},
      {R"("yaw": 90})", R"("yaw": "east"})", "level_03.json: start.yaw: expected a number"},
      {R"("reward": 300,)", R"("reward": 300,,)", "level_03.json: not valid JSON"},
      {R"("level": 3)", R"("level": 4)", "level_03.json: level: says 4, expected 3"},
      {kGood, "[1, 2]", "level_03.json: (top): expected an object"},
  };
  for (const Case& c : cases) {
    std::string text = kGood;
    size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    write("levels/level_03.json", text);
    EXPECT_FALSE(LoadLevelSummary(3, err)) << c.message;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << "got: " << err;
    std::string full;
    EXPECT_FALSE(LoadLevel(3, full));
    // Compares the whole text, not just its beginning, so the two reads cannot drift apart in how
    // they word an error.
    EXPECT_EQ(full, err) << "the full read says the same";
  }
  EXPECT_FALSE(LoadLevelSummary(9, err));
  EXPECT_EQ(err.rfind("level_09.json: no such file", 0), 0u) << err;
}

TEST_F(DataFiles, ShippedLevelsAndBikesLoad) {
  // Reads the real files, as SetUp points the assets folder at the source tree.
  for (int level = 1; level <= 20; ++level) {
    std::string err;
    auto d = LoadLevel(level, err);
    ASSERT_TRUE(d) << err;
    EXPECT_FALSE(d->rings.empty()) << level;
    auto summary = LoadLevelSummary(level, err);
    ASSERT_TRUE(summary) << err;
    // Exact comparison is right even for the floats, because both reads start from the same text
    // in the same file.
    EXPECT_EQ(summary->time, d->time) << level;
    EXPECT_EQ(summary->reward, d->reward) << level;
    EXPECT_EQ(summary->startPosition.x, d->startPosition.x) << level;
    EXPECT_EQ(summary->startPosition.z, d->startPosition.z) << level;
    EXPECT_EQ(summary->startYaw, d->startYaw) << level;
    if (level > 1) {
      // Used without a check, since the pass before this one has already asserted that the level
      // loads.
      auto prev = LoadLevel(level - 1, err);
      EXPECT_GT(d->reward, prev->reward) << "rewards rise with the level: " << level;
    }
  }
  std::string err;
  auto c = BikeCatalog::Load(BikeCatalog::DefaultPath(), err);
  ASSERT_TRUE(c) << err;
  ASSERT_EQ(c->bikes.size(), 10u);
  EXPECT_EQ(c->bikes[0].price, 0);
  // Prices must rise strictly from bike to bike. Power and speed bar are compared with the first
  // bike alone, so a dearer bike may be weaker than its neighbour.
  for (size_t i = 1; i < c->bikes.size(); ++i) {
    EXPECT_GT(c->bikes[i].price, c->bikes[i - 1].price);
    EXPECT_GT(c->bikes[i].bikePower, c->bikes[0].bikePower) << "the first bike is the weakest";
    EXPECT_GT(c->bikes[i].speedBar, c->bikes[0].speedBar);
  }
}

TEST_F(DataFiles, BadBikeCatalogueNamesTheField) {
  std::string err;
  EXPECT_FALSE(
      BikeCatalog::Load(write("bikes.json", R"({"bikes": [{"name": "A", "price": -5}]})"), err));
  EXPECT_EQ(err, "bikes.json: bikes[0].price: expected a whole number of coins, 0 or more");
  EXPECT_FALSE(BikeCatalog::Load(write("bikes.json", R"({"bikes": []})"), err));
  // The list may hold 1 to 10 bikes, and the shipped catalogue with its 10 stands at the upper
  // end.
  EXPECT_EQ(err, "bikes.json: bikes: expected 1 to 10 bikes");
}

}  // namespace rr::testing
