/*
 * Checks the level selection page of F_Menu: which cards are locked, where the list is scrolled
 * to, and what choosing a card does. openLevels stores an unlocked count and enters the menu on
 * that page, after which locks() is compared with the pattern lockedFrom builds. The count and the
 * page number must be set before the scene loads, because the page takes them in as it opens.
 * Choosing a level is followed through the stored selection and the loading scene to the garage.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "menus_fixture.h"
#include "src/menus/level_list_scroller.h"
#include "src/menus/level_selection_handler.h"
#include "src/menus/ui_handler.h"

using engine::PlayerPrefs;
using rr::LevelSelectionHandler;
using rr::LoadingManager;
using rr::MyGamePrefs;

namespace {

class LevelSelectionTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    registerGameScenes();
  }
  static LevelSelectionHandler* levels() { return LevelSelectionHandler::_instance; }
  void openLevels(int unlocked) {
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, unlocked);
    MyGamePrefs::mi_UIPageEnableID = 6;
    open("F_Menu");
    ASSERT_TRUE(levels());
    ASSERT_EQ(levels()->mg_LockImage.size(), 20u);
  }
  // A lock object that is gone counts as open, the same as one that is switched off.
  static std::vector<bool> locks() {
    std::vector<bool> out;
    for (auto& l : levels()->mg_LockImage) out.push_back(l && l->activeSelf());
    return out;
  }
  // Takes a level number counted from 1: 6 marks entries 5 to 19, and 21 marks none. Raising it to
  // at least 1 keeps the index from going below 0.
  static std::vector<bool> lockedFrom(int firstLocked) {
    std::vector<bool> v(20, false);
    for (int i = std::max(firstLocked, 1); i <= 20; ++i) v[i - 1] = true;
    return v;
  }
};

TEST_F(LevelSelectionTest, FirstStartOpensLevelOneAndStoresBothKeys) {
  MyGamePrefs::mi_UIPageEnableID = 6;
  open("F_Menu");
  // The fallback of -1 tells a missing key from a stored 1.
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 1);
  EXPECT_EQ(locks(), lockedFrom(2));
  EXPECT_FLOAT_EQ(levels()->scroll->value(), 0.025f);
}

TEST_F(LevelSelectionTest, ScrollsToTheNewestOpenLevelAfterLayout) {
  struct Case {
    int unlocked;
    float value;
  } cases[] = {{1, 0.025f}, {7, 0.325f}, {20, 0.975f}, {0, 0.0f}, {-4, 0.0f}, {25, 1.0f}};
  // The expected value is (unlocked + 0.5) / 20 - 0.05, held within 0 and 1: 7 gives 0.375 - 0.05
  // = 0.325, 0 gives -0.025 and so 0, and 25 gives 1.225 and so 1.
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    openLevels(c.unlocked);
    EXPECT_NEAR(levels()->scroll->value(), c.value, 1e-6f);
    // The row sits where the bar says: value 0 is the level-1 end.
    auto* scroller = levels()->gameObject()->GetComponentInChildren<rr::LevelListScroller>();
    ASSERT_NE(scroller, nullptr);
    // With no overflow the expected position would be 0 for every value, and the next check would
    // prove nothing.
    ASSERT_GT(scroller->overflow(), 0.0f);
    EXPECT_NEAR(scroller->content->anchoredPosition().x, -c.value * scroller->overflow(), 0.01f);
  }
}

TEST_F(LevelSelectionTest, LocksFollowTheCountAndAreOnlyEverRemoved) {
  struct Case {
    int unlocked, firstLocked;
  } cases[] = {{1, 2}, {5, 6}, {20, 21}, {99, 21}, {0, 1}, {-3, 1}};
  // The first locked level is the count plus one, held within 1 and 21: 99 gives 21, no locks at
  // all, and -3 gives 1, everything locked.
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    openLevels(c.unlocked);
    EXPECT_EQ(locks(), lockedFrom(c.firstLocked));
  }
  // A lower count (which the game never writes) brings no lock back in this visit.
  openLevels(8);
  PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 3);
  levels()->Check_LevelLock();
  // The locks taken off for 8 stay off, so the first locked level is still 9 and not 4.
  EXPECT_EQ(locks(), lockedFrom(9));
}

TEST_F(LevelSelectionTest, LockedLevelsOnlyClick) {
  openLevels(3);
  // A known earlier choice, so that any write by a refused level would show.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 2);
  press("Btn_Level4");  // the first locked one, in view next to the newest open level
  EXPECT_EQ(activeScene(), "F_Menu");
  for (int level : {4, 20}) {
    // Called directly because a card outside the list's window, such as level 20 here, has no
    // button to press.
    levels()->SelectLevel(level);
    frames(1);
    EXPECT_EQ(activeScene(), "F_Menu");
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 2);
  }
  for (int bad : {0, -1, 21, 1000}) {
    levels()->SelectLevel(bad);
    frames(1);
    EXPECT_EQ(activeScene(), "F_Menu") << bad;
  }
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 2);
}

TEST_F(LevelSelectionTest, ChoosingAnOpenLevelGoesToTheGarage) {
  openLevels(6);
  seconds(1.0f);  // the page's entrance, the bar's scale among it
  EXPECT_EQ(findButton("Btn_Level3"), nullptr) << "scrolled out of the window";
  // A press near the bar's level-1 end brings the first cards back.
  engine::Rect bar =
      levels()->scroll->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  // Eight pixels in from the left edge, at half the bar's height, is near enough to the end for
  // the value to become exactly 0.
  engine::EventSystem::Click({bar.x + 8.0f, bar.center().y});
  frames(1);
  EXPECT_EQ(levels()->scroll->value(), 0.0f);
  press("Btn_Level3");  // an older open level is fine
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 3);
  EXPECT_EQ(activeScene(), LoadingManager::kLoadingScene);
  EXPECT_EQ(LoadingManager::SceneName, "Upgrade");
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "Upgrade");
}

TEST_F(LevelSelectionTest, PlayFromTheMainMenuScrollsBackToTheNewest) {
  PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 12);
  open("F_Menu");
  // Moves the bar away from its opening place, so the value below can only come from pressing
  // play.
  levels()->scroll->setValue(0.9f);
  press("Btn_Play");
  // For 12 levels this is 0.625 - 0.05 = 0.575.
  EXPECT_NEAR(levels()->scroll->value(), (12 + 0.5f) / 20 - 0.05f, 1e-6f);
  // Gives the page time to come in before its card is pressed.
  frames(40);
  // The newest open level is on screen and can be pressed.
  press("Btn_Level12");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 12);
  EXPECT_EQ(activeScene(), LoadingManager::kLoadingScene);
}

}  // namespace
