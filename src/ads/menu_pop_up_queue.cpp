/*
 * Holds pop-ups back and opens them one at a time, the lowest Kind value first. Add files an entry
 * and tries the queue at once; Update tries again, so an entry that found the screen busy opens
 * once it is free. An entry brings its opener and a test of whether it is still on screen, and
 * next() opens nothing while the test of the last one opened holds.
 */
#include "src/ads/menu_pop_up_queue.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "src/ads/ad_log.h"
#include "src/ads/menu_hooks.h"
#include "src/ads/watch_to_unlock_pop_up.h"

namespace rr {

void MenuPopUpQueue::Awake() {
  instance = this;
  engine::Ref<MenuPopUpQueue> self = this;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded([self](const engine::SceneInfo&) {
    // Entries still waiting go, but current_ stays: a pop-up already opened keeps blocking until
    // its own test fails.
    if (self) self->waiting_.clear();
  });
}

void MenuPopUpQueue::OnDestroy() {
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  if (instance.get() == this) instance = nullptr;
}

void MenuPopUpQueue::Add(Kind kind, Opener open, OnScreen onScreen) {
  // Erasing first keeps at most one entry per kind, so the newest opener and test win.
  std::erase_if(waiting_, [kind](const Entry& e) { return e.kind == kind; });
  waiting_.push_back({kind, std::move(open), std::move(onScreen)});
  next();
}

bool MenuPopUpQueue::Waiting(Kind kind) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [kind](const Entry& e) { return e.kind == kind; });
}

bool MenuPopUpQueue::Showing() const {
  return current_ && current_();
}

bool MenuPopUpQueue::MainMenuShowing() {
  return MenuHooks::MainMenuShowing && MenuHooks::MainMenuShowing();
}

bool MenuPopUpQueue::screenHeldElsewhere() {
  // Pop-ups that pages' own checks or the player open; the queue's wait behind them.
  WatchToUnlockPopUp* unlock = WatchToUnlockPopUp::instance.get();
  if (unlock && unlock->gameObject()->activeInHierarchy()) return true;
  return MenuHooks::ExitDialogOpen && MenuHooks::ExitDialogOpen();
}

void MenuPopUpQueue::Update() {
  next();
}

void MenuPopUpQueue::next() {
  if (Showing() || waiting_.empty() || screenHeldElsewhere()) return;
  current_ = nullptr;
  // MenuAd (1) goes before RewardPage (2) even when added later. If the chosen entry must wait for
  // the main page, the rest wait with it.
  auto first = std::min_element(waiting_.begin(), waiting_.end(),
                                [](const Entry& a, const Entry& b) { return a.kind < b.kind; });
  // A scene without the game's menu (the framework's sample menu) reports its own page.
  bool menuGated = first->kind != Kind::WelcomeGift && MenuHooks::GameMenuPresent &&
                   MenuHooks::GameMenuPresent();
  if (menuGated && !MainMenuShowing()) return;
  Entry e = std::move(*first);
  waiting_.erase(first);
  AdLog::Write("pop-up ", static_cast<int>(e.kind), " takes its turn");
  // The entry has left the list and its test is in place before the opener runs, so an opener that
  // calls Add meets the new state.
  current_ = std::move(e.onScreen);
  if (e.open) e.open();
}

}  // namespace rr
