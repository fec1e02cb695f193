#include "app/journey.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "app/button_presser.h"
#include "app/game_app.h"
#include "engine/core/engine_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_manager.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/menus/level_list_scroller.h"
#include "src/menus/upgrade_manager.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

namespace {

void say(const std::string& line) {
  std::printf("journey: %s\n", line.c_str());
  std::fflush(stdout);
}

std::string seconds(float t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", t);
  return buf;
}

e_GameState gameState() {
  GameManager* gm = GameManager::_instance.get();
  return gm ? gm->m_GameState : e_GameState::GamePlay;
}

// Says what the ad framework does, as it happens, from the state of the ad manager and
// the ad network after each frame's updates.
class AdWatcher : public EngineModule {
 public:
  void OnAfterUpdate() override {
    AdManager* am = AdManager::instance.get();
    auto screen = DesktopAdNetwork::instance().screen();
    if (screen.fullScreen != full_) {
      if (screen.fullScreen == DesktopAdNetwork::FullScreen::Interstitial) sayInterstitial(am);
      if (screen.fullScreen == DesktopAdNetwork::FullScreen::Rewarded)
        say("rewarded video playing");
      if (full_ == DesktopAdNetwork::FullScreen::Rewarded)
        say(std::string("rewarded video closed") +
            (AdController::Instance && AdController::Instance->shownVideoEarned()
                 ? " after its reward"
                 : " without a reward"));
      full_ = screen.fullScreen;
    }
    if (am) {
      const Ad_Configs& c = am->M_Ad_Configs;
      bool launchDue = am->IsInvoking(&AdManager::CallForLaunchAd);
      if (launchDue_ && !launchDue) sayLaunch(*am, screen);
      launchDue_ = launchDue;
      launchOn_ = c.ActionActive(Actiontype::Launch_Ad);
      e_GameState state = gameState();
      if ((state == e_GameState::LC || state == e_GameState::LF) && state != lastState_ &&
          !shownThisRide_)
        say(std::string("no interstitial on level ") + std::to_string(am->CurrentLevel) +
            (state == e_GameState::LC ? " win" : " fail") + ": " + whyNot(*am));
      if (SceneManager::GetActiveScene().name != scene_) {
        scene_ = SceneManager::GetActiveScene().name;
        shownThisRide_ = false;
      }
      lastState_ = state;
    }
    if (screen.bannerVisible != banner_) {
      banner_ = screen.bannerVisible;
      say(std::string(banner_ ? "banner shown" : "banner hidden") + " on " + pageName());
    }
    if (am) stamp_ = am->M_Ad_Configs.LastAdShownTime;
  }

 public:
  bool winShown = false;

 private:
  static std::string pageName() {
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    if (hud && hud->mg_Pause && hud->mg_Pause->activeSelf()) return "the pause page";
    return "scene " + SceneManager::GetActiveScene().name;
  }
  std::string whyNot(const AdManager& am) const {
    const Ad_Configs& c = am.M_Ad_Configs;
    if (am.CurrentLevel < c.AdStartFromlvl)
      return "interstitials start at level " + std::to_string(c.AdStartFromlvl);
    float since = Time::time - c.LastAdShownTime;
    if (since < static_cast<float>(c.AdDelay))
      return "only " + seconds(since) + " since the last, the delay is " +
             std::to_string(c.AdDelay) + " s";
    return "none was loaded";
  }
  void sayLaunch(const AdManager& am, const DesktopAdNetwork::ScreenState& screen) {
    std::string at = "launch ad tried " + seconds(Time::time) + " into the run: ";
    if (!launchOn_)
      say("launch action reported " + seconds(Time::time) +
          " into the run: the launch ad is switched off by the configuration");
    else if (screen.fullScreen == DesktopAdNetwork::FullScreen::Interstitial)
      say(at + "shown");
    else if (am.M_Ad_Configs.LastAdShownTime != stamp_)
      say(at + "no interstitial was loaded; the delay starts now");
    else
      say(at + "held back: " + whyNot(am));
  }
  void sayInterstitial(const AdManager* am) {
    shownThisRide_ = true;
    std::string what = "interstitial shown";
    e_GameState state = gameState();
    CheckPointHandler* cp = CheckPointHandler::_instance.get();
    bool won = state == e_GameState::LC || (cp && cp->CheckpointList.empty());
    if (won && GameManager::_instance) winShown = true;
    if (am && GameManager::_instance)
      what += std::string(" on level ") + std::to_string(am->CurrentLevel) +
              (won                        ? " win"
               : state == e_GameState::LF ? " fail"
                                          : "");
    else
      what += " in scene " + SceneManager::GetActiveScene().name;
    if (am && stamp_ > 0.0f)
      what += ", " + seconds(Time::time - stamp_) + " after the last try (delay " +
              std::to_string(am->M_Ad_Configs.AdDelay) + " s)";
    else if (am)
      what += ", the first of the run";
    say(what);
  }

  bool launchDue_ = false, launchOn_ = false, banner_ = false, shownThisRide_ = false;
  DesktopAdNetwork::FullScreen full_ = DesktopAdNetwork::FullScreen::None;
  e_GameState lastState_ = e_GameState::GamePlay;
  std::string scene_;
  float stamp_ = 0.0f;
};

bool frame() {
  return GameApp::Frame();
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
// rates three stars, declines the gift box, the share and the garage's bike for a video.
// True when it pressed something.
bool passRewardPopUp() {
  static const char* const ways[] = {"Btn_WelcomeClaim", "Btn_OfflineClaim", "Btn_DailyClaim",
                                     "Btn_CoinsClaim",   "Btn_RateThanks",   "Btn_Star3",
                                     "Btn_GiftNoThanks", "Btn_ShareClose",   "Btn_NoThanks"};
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

// A card outside the list's window, as on a played folder, where the list opens at the
// highest open level: a press on the scroll bar where the card lies along the row brings
// it into view. True when it pressed.
bool scrollToCard(const std::string& card) {
  for (LevelListScroller* list : FindObjectsOfType<LevelListScroller>()) {
    if (!list->scrollbar || !list->viewport || !list->content) continue;
    Button* target = nullptr;
    for (Button* b : FindObjectsOfType<Button>())
      if (b->gameObject()->name == card && b->transform()->IsChildOf(list->content->transform()))
        target = b;
    if (!target) continue;
    Rect view = list->viewport->screenRect();
    Vector2 at = target->gameObject()->GetComponent<RectTransform>()->screenCenter();
    if (view.width <= 1.0f || view.Contains(at)) continue;  // hidden, or in view already
    Rect row = list->content->screenRect();
    // Only once the page has come in: a bar still growing would take the press elsewhere.
    static Rect lastBar;
    Rect bar = list->scrollbar->gameObject()->GetComponent<RectTransform>()->screenRect();
    bool still = bar.x == lastBar.x && bar.width == lastBar.width && bar.y == lastBar.y;
    lastBar = bar;
    if (!still) continue;
    float along = Mathf::Clamp01((at.x - row.x) / row.width);
    Vector2 tapAt{bar.x + along * bar.width, bar.center().y};
    auto hits = EventSystem::RaycastAll(tapAt);
    if (hits.empty() ||
        !hits.front().gameObject->transform()->IsChildOf(list->scrollbar->transform()))
      continue;
    say("scroll the level list to " + card);
    ScriptedInput::tap(tapAt);
    return frame() && frame();
  }
  return false;
}

// Waits for the level's card, getting past reward pop-ups, pressing the main menu's Play
// if that page is the one up, and scrolling the list to the card.
bool onLevelSelection(const std::string& card) {
  Vector2 at;
  std::string why, other;
  float end = Time::unscaledTime + 10.0f;
  while (Time::unscaledTime < end) {
    if (ButtonPresser::Pressable(card, at, why)) return true;
    if (passRewardPopUp()) continue;
    if (ButtonPresser::Pressable("Btn_Play", at, other)) {
      if (!press("Btn_Play")) return false;
      continue;
    }
    if (scrollToCard(card)) continue;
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
    if (!pressPast("Btn_NextBike", 8.0f)) return false;
  if (!pressPast("Btn_Buy", 8.0f)) return false;
  say("bought bike " + std::to_string(target) + " (" +
      um->ms_BikeNames[static_cast<size_t>(target)] + ") for " +
      std::to_string(um->mi_BikeCost[static_cast<size_t>(target)]) + " coins");
  return MyGamePrefs::IsBikeUnlocked(target);
}

bool untilState(e_GameState want, float timeout) {
  float end = Time::unscaledTime + timeout;
  while (gameState() != want)
    if (Time::unscaledTime >= end || !frame()) return false;
  return true;
}

// The pause page, long enough for its banner to come.
bool pauseAWhile() {
  float end = Time::unscaledTime + 1.0f;
  while (Time::unscaledTime < end)
    if (!frame()) return false;
  if (!press("Btn_Pause")) return false;
  end = Time::unscaledTime + 2.0f;
  while (Time::unscaledTime < end)
    if (!frame()) return false;
  return press("Btn_Resume");
}

// Rides towards the level's hazard and onto it, then waits for the revive offer.
bool crashOnPurpose(int level) {
  RideResult r = RideCurrentLevel(frame, [] { return DistanceToHazard() < 45.0f; });
  if (!r.handedOver) {
    say("level " + std::to_string(level) + " has no hazard on the way: " + DescribeRide(r));
    return false;
  }
  if (!RideIntoHazard(frame)) {
    say("level " + std::to_string(level) + ": the bike did not reach the hazard");
    return false;
  }
  say("level " + std::to_string(level) + ": the bike took the hazard on purpose");
  return untilState(e_GameState::Revive, 10.0f);
}

// Rides the level to its end and leaves for the next one. False when the ride was lost.
bool rideToTheEnd(int level) {
  RideResult r = RideCurrentLevel(frame);
  say(DescribeRide(r));
  float end = Time::unscaledTime + 30.0f;
  while (gameState() == e_GameState::GamePlay && Time::unscaledTime < end)
    if (!frame()) return false;
  if (gameState() == e_GameState::LC) return pressPast("Btn_NextLevel", 15.0f) && r.completed;
  // A lost ride: decline the revive, then back to the menu.
  if (gameState() == e_GameState::Revive) press("Btn_ReviveCancel", 15.0f);
  press("Btn_Home", 15.0f);
  (void)level;
  return false;
}

enum class Plan { Ride, PauseThenRide, CrashAndFail, CrashAndRevive };

bool rideAndLeave(int level, Plan plan) {
  if (!GameManager::_instance) {
    say("level " + std::to_string(level) + " did not start");
    return false;
  }
  if (plan == Plan::PauseThenRide && !pauseAWhile()) return false;
  if (plan == Plan::CrashAndFail) {
    if (!crashOnPurpose(level) || !press("Btn_ReviveCancel", 15.0f)) return false;
    if (!untilState(e_GameState::LF, 10.0f)) return false;
    say("level " + std::to_string(level) + " failed, the revive declined");
    return pressPast("Btn_Retry", 15.0f);
  }
  if (plan == Plan::CrashAndRevive) {
    if (!crashOnPurpose(level) || !press("Btn_WatchResume", 15.0f)) return false;
    if (!untilState(e_GameState::GamePlay, 20.0f)) {
      say("level " + std::to_string(level) + ": no revive came");
      return false;
    }
    say("level " + std::to_string(level) + " revived through a rewarded video");
    // Off the line after the crash: first the due ring at walking pace.
    if (!RideThroughNextRing(frame)) say("level " + std::to_string(level) + ": missed a ring");
  }
  return rideToTheEnd(level);
}

// A player looking around the menu until the next interstitial may show.
bool waitOutAdDelay() {
  AdManager* am = AdManager::instance.get();
  if (!am) return true;
  const Ad_Configs& c = am->M_Ad_Configs;
  float until = c.LastAdShownTime + static_cast<float>(c.AdDelay);
  if (Time::time >= until) return true;
  say("looking around the menu for " + seconds(until - Time::time) + " (the ad delay)");
  while (Time::time < until)
    if (!frame()) return false;
  return true;
}

}  // namespace

int RunJourney(const Options& opt) {
  int levels = opt.levels > 0 ? opt.levels : 3;
  bool allDone = true;
  AdWatcher watcher;
  World::AddModule(&watcher);
  struct Unwatch {
    AdWatcher* w;
    ~Unwatch() { World::RemoveModule(w); }
  } unwatch{&watcher};
  if (!SceneManager::LoadScene(SceneManager::NameOfBuildIndex(0))) return 2;
  // The first level pauses once; the third (the first with a hazard) is lost on its
  // hazard once, then ridden again and revived through a rewarded video.
  std::vector<std::pair<int, Plan>> rides;
  for (int n = 1; n <= levels; ++n) {
    if (n == 3) rides.push_back({n, Plan::CrashAndFail});
    rides.push_back({n, n == 1 ? Plan::PauseThenRide : n == 3 ? Plan::CrashAndRevive : Plan::Ride});
  }
  for (auto [n, plan] : rides) {
    if (!untilScene(SceneNames::kMenu, 30.0f)) return 1;
    std::string card = "Btn_Level" + std::to_string(n);
    // After a ride the menu opens on the level selection; from launch on the main page.
    if (!onLevelSelection(card)) return 1;
    // Interstitials come on a win and on a fail: none may wait for the ad delay.
    bool waits = plan == Plan::CrashAndFail || (n >= 2 && !watcher.winShown);
    if (waits && !waitOutAdDelay()) return 1;
    if (!press(card)) return 1;
    if (!untilScene(SceneNames::kGarage, 30.0f)) return 1;
    if (!buyWhatWeCanAfford()) return 1;
    if (!pressPast("Btn_Play", 15.0f)) return 1;
    std::string riding = MyGamePrefs::SceneForLevel(n);
    if (!untilScene(riding, 30.0f)) return 1;
    bool done = rideAndLeave(n, plan);
    if (plan != Plan::CrashAndFail) allDone = allDone && done;
    if (!done && plan != Plan::CrashAndFail) break;
  }
  untilScene(SceneNames::kMenu, 30.0f);
  std::string owned;
  for (int i = 0; i < MyGamePrefs::kBikeCount; ++i)
    if (MyGamePrefs::IsBikeUnlocked(i)) owned += (owned.empty() ? "" : ", ") + std::to_string(i);
  std::printf("coins %d, unlocked levels %d, owned bikes %s\n", coins(),
              PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1), owned.c_str());
  std::printf("%s\n", allDone ? "journey completed" : "journey failed");
  return allDone ? 0 : 1;
}

}  // namespace rr
