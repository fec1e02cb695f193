/*
 * Checks what the game reads from and writes to its preference store: defaults, toggles, and the
 * selection and unlocking of levels and bikes. Each test opens the store on its own folder, then
 * plants raw values through PlayerPrefs and reads them through MyGamePrefs, or changes them
 * through MyGamePrefs and inspects the raw store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "src/shared/my_game_prefs.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace rr;

namespace {
class SavedStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    World::Reset();
    dir = FreshTestFolder("rr-state");
    ASSERT_TRUE(PlayerPrefs::Open(dir));
  }
  void TearDown() override {
    World::Reset();
    // The store is closed while its folder still exists; only then is the folder deleted.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    Log::setEcho(true);
  }
  std::filesystem::path dir;
};
}  // namespace

TEST_F(SavedStateTest, FreshInstallReadsTheDocumentedDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::TotalCoins), 0);
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 1);
  EXPECT_EQ(MyGamePrefs::_iControlls, 1);
  EXPECT_EQ(MyGamePrefs::SelectedLevel(), 1);
  EXPECT_EQ(MyGamePrefs::SelectedBike(), 0);
  EXPECT_TRUE(MyGamePrefs::IsBikeUnlocked(0));
  EXPECT_FALSE(MyGamePrefs::IsBikeUnlocked(1));
  EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("SoundStatus"));  // reading never seeds
}

TEST_F(SavedStateTest, TogglesWriteOneOrZeroAndDriveTheVolume) {
  // Nothing is stored yet and the status reads as 1, so the first toggle writes 0.
  MyGamePrefs::ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetInt("SoundStatus"), 0);
  EXPECT_EQ(MyGamePrefs::SoundVolume(), 0.0f);
  MyGamePrefs::ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetInt("SoundStatus"), 1);
  EXPECT_EQ(MyGamePrefs::SoundVolume(), 1.0f);
  // Only a status of exactly 1 gives volume, so 2 is silent. The toggle then goes to 1, as from 0;
  // computing 1 - status would have stored -1.
  PlayerPrefs::SetInt("SoundStatus", 2);  // hand-edited store
  EXPECT_EQ(MyGamePrefs::SoundVolume(), 0.0f);
  MyGamePrefs::ToggleSound();
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 1);
  MyGamePrefs::ToggleControlls();
  MyGamePrefs::ToggleControlls();
  // GetInt gives 0 for a missing key, as with TotalCoins above, so a 1 here shows that the toggles
  // stored the value.
  EXPECT_EQ(PlayerPrefs::GetInt("Controlls"), 1);
}

TEST_F(SavedStateTest, LevelUnlockRules) {
  struct Case {
    int unlocked, finished, expected;
  };
  // The count moves only when the finished level is the highest one unlocked: 1 and 1 give 2.
  // Replaying 3 with 7 open changes nothing, nor does finishing 6 with only 5 open, and 20 is the
  // ceiling.
  const Case cases[] = {{1, 1, 2}, {20, 20, 20}, {7, 3, 7}, {5, 6, 5}, {19, 19, 20}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, c.unlocked);
    MyGamePrefs::UnlockNextLevel(c.finished);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.expected)
        << "unlocked " << c.unlocked << ", finished " << c.finished;
  }
}

TEST_F(SavedStateTest, SceneOfEachLevel) {
  for (int level = 1; level <= 20; ++level) {
    // The scenes alternate in blocks of three: Forest for 1-3, 7-9 and 13-15, Snow for 4-6, 10-12
    // and 16-18, then Forest again for 19 and 20.
    bool forest =
        level <= 3 || (level >= 7 && level <= 9) || (level >= 13 && level <= 15) || level >= 19;
    EXPECT_EQ(MyGamePrefs::SceneForLevel(level), forest ? "Forest" : "Snow") << level;
  }
}

TEST_F(SavedStateTest, OutOfRangeSelectionsReadInRangeAndStayStored) {
  // Out of range reads as the first level and bike, which are always open.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 57);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 10);
  EXPECT_EQ(MyGamePrefs::SelectedLevel(), 1);
  EXPECT_EQ(MyGamePrefs::SelectedBike(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level), 57);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 0);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, -3);
  EXPECT_EQ(MyGamePrefs::SelectedLevel(), 1);
  EXPECT_EQ(MyGamePrefs::SelectedBike(), 0);
  // The upper ends, level 20 and bike 9, are still in range and read back as stored.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 20);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 9);
  EXPECT_EQ(MyGamePrefs::SelectedLevel(), 20);
  EXPECT_EQ(MyGamePrefs::SelectedBike(), 9);
}

TEST_F(SavedStateTest, UnlockingABikeWritesTheWholeString) {
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "11");  // short, hand-edited
  EXPECT_TRUE(MyGamePrefs::IsBikeUnlocked(1));
  EXPECT_FALSE(MyGamePrefs::IsBikeUnlocked(5));
  // The short string is filled up with zeros to ten places before place 4 is set: "11" becomes
  // "1100000000", then "1100100000".
  MyGamePrefs::UnlockBike(4);
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes), "1100100000");
  MyGamePrefs::UnlockBike(12);  // outside the string: ignored
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes), "1100100000");
  PlayerPrefs::DeleteKey(MyGamePrefs::UnlockedBikes);
  // With no string stored, the unlock starts from the default in which only bike 0 is open, so the
  // first and last places end up set.
  MyGamePrefs::UnlockBike(9);
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes), "1000000001");
}
