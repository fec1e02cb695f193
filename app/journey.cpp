#include "app/journey.h"

#include <cstdio>
#include <string>

#include "app/autopilot.h"
#include "app/button_presser.h"
#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "src/game/game_manager.h"
#include "src/game/my_game_prefs.h"
#include "src/menus/upgrade_manager.h"

using namespace engine;

namespace rr {

namespace {

void say(const std::string& line) {
  std::printf("journey: %s\n", line.c_str());
  std::fflush(stdout);
}

bool untilScene(const std::string& name, float timeout) {
  float end = Time::unscaledTime + timeout;
  while (SceneManager::GetActiveScene().name != name) {
    if (Time::unscaledTime >= end || !GameApp::Frame()) return false;
  }
  say("scene " + name);
  return true;
}

bool press(const std::string& name, float patience = 8.0f) {
  std::string why;
  if (!ButtonPresser::Press(name, patience, why)) {
    say("cannot press " + name + ": " + why);
    return false;
  }
  say("press " + name);
  return true;
}

// Gets past a reward pop-up that covers the screen, as a player would: takes the coins,
// rates three stars, declines the gift box and the share. True when it pressed something.
bool passRewardPopUp() {
  static const char* const ways[] = {"Btn_WelcomeClaim", "Btn_OfflineClaim", "Btn_DailyClaim",
                                     "Btn_CoinsClaim",   "Btn_RateThanks",   "Btn_Star3",
                                     "Btn_GiftNoThanks", "Btn_ShareClose"};
  Vector2 at;
  std::string why;
  for (const char* way : ways)
    if (ButtonPresser::Pressable(way, at, why)) return press(way);
  return false;
}

// Presses the button once the reward pop-ups in front of it are out of the way.
bool pressPast(const std::string& name, float patience) {
  Vector2 at;
  std::string why;
  float end = Time::unscaledTime + patience;
  while (Time::unscaledTime < end) {
    if (ButtonPresser::Pressable(name, at, why)) return press(name);
    if (!passRewardPopUp() && !GameApp::Frame()) return false;
  }
  return press(name, 0.0f);
}

// Waits for the level's card, getting past reward pop-ups and pressing the main menu's Play
// if that page is the one up.
bool onLevelSelection(const std::string& card) {
  Vector2 at;
  std::string why;
  float end = Time::unscaledTime + 10.0f;
  while (Time::unscaledTime < end) {
    if (ButtonPresser::Pressable(card, at, why)) return true;
    if (passRewardPopUp()) continue;
    if (ButtonPresser::Pressable("Btn_Play", at, why)) {
      if (!press("Btn_Play")) return false;
      continue;
    }
    if (!GameApp::Frame()) return false;
  }
  say("no way to " + card + ": " + why);
  return false;
}

int coins() {
  return PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0);
}

// In the garage: the cheapest bike not yet owned that the coins pay for, bought by
// stepping to it and pressing Buy. Returns false only when a step went wrong.
bool buyWhatWeCanAfford() {
  UpgradeManager* um = UpgradeManager::_instance.get();
  if (!um) return true;
  int count = um->bikeCount();
  int target = -1;
  for (int i = 0; i < count && i < static_cast<int>(um->mi_BikeCost.size()); ++i) {
    if (MyGamePrefs::IsBikeUnlocked(i) || um->mi_BikeCost[static_cast<size_t>(i)] > coins())
      continue;
    if (target < 0 ||
        um->mi_BikeCost[static_cast<size_t>(i)] < um->mi_BikeCost[static_cast<size_t>(target)])
      target = i;
  }
  if (target < 0) return true;
  int steps = (target - um->_iBikeIndex + count) % count;
  for (int s = 0; s < steps; ++s)
    if (!press("Btn_NextBike")) return false;
  if (!press("Btn_Buy")) return false;
  say("bought bike " + std::to_string(target) + " (" +
      um->ms_BikeNames[static_cast<size_t>(target)] + ") for " +
      std::to_string(um->mi_BikeCost[static_cast<size_t>(target)]) + " coins");
  return MyGamePrefs::IsBikeUnlocked(target);
}

bool rideAndLeave(int level) {
  if (!GameManager::_instance) {
    say("level " + std::to_string(level) + " did not start");
    return false;
  }
  RideResult r = RideCurrentLevel([] { return GameApp::Frame(); });
  say(DescribeRide(r));
  float end = Time::unscaledTime + 30.0f;
  auto state = [] {
    GameManager* gm = GameManager::_instance.get();
    return gm ? gm->m_GameState : e_GameState::GamePlay;
  };
  while (state() == e_GameState::GamePlay && Time::unscaledTime < end)
    if (!GameApp::Frame()) return false;
  if (state() == e_GameState::LC) return pressPast("Btn_NextLevel", 15.0f) && r.completed;
  // A lost ride: decline the revive, then back to the menu.
  if (state() == e_GameState::Revive) press("Btn_ReviveCancel", 15.0f);
  press("Btn_Home", 15.0f);
  return false;
}

}  // namespace

int RunJourney(const Options& opt) {
  int levels = opt.levels > 0 ? opt.levels : 3;
  bool allDone = true;
  if (!SceneManager::LoadScene(SceneManager::NameOfBuildIndex(0))) return 2;
  for (int n = 1; n <= levels && allDone; ++n) {
    if (!untilScene("F_Menu", 30.0f)) return 1;
    std::string card = "Btn_Level" + std::to_string(n);
    // After a ride the menu opens on the level selection; from launch on the main page.
    if (!onLevelSelection(card)) return 1;
    if (!press(card)) return 1;
    if (!untilScene("Upgrade", 30.0f)) return 1;
    if (!buyWhatWeCanAfford()) return 1;
    if (!press("Btn_Play")) return 1;
    std::string riding = MyGamePrefs::SceneForLevel(n);
    if (!untilScene(riding, 30.0f)) return 1;
    allDone = rideAndLeave(n);
  }
  untilScene("F_Menu", 30.0f);
  std::string owned;
  for (int i = 0; i < MyGamePrefs::kBikeCount; ++i)
    if (MyGamePrefs::IsBikeUnlocked(i)) owned += (owned.empty() ? "" : ", ") + std::to_string(i);
  std::printf("coins %d, unlocked levels %d, owned bikes %s\n", coins(),
              PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1), owned.c_str());
  std::printf("%s\n", allDone ? "journey completed" : "journey failed");
  return allDone ? 0 : 1;
}

}  // namespace rr
