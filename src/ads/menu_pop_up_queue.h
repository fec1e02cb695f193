#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rr {

// The pop-ups the framework opens on its own at launch and over the main menu, one on
// screen at a time, in a fixed order: the welcome gift, the menu advert, then the reward
// page of the menu visit. Each waits until the one before has closed (and so does any of
// them while a watch-to-unlock offer or the exit dialog holds the screen); those of the
// menu also wait for its main page, where the scene has the game's menu. What still waits when the
// scene changes is dropped: the visit it came with is over. Lives on the framework's object, beside
// the ad manager.
class MenuPopUpQueue : public engine::Component {
 public:
  enum class Kind { WelcomeGift, MenuAd, RewardPage };  // the order they open in

  using Opener = std::function<void()>;
  using OnScreen = std::function<bool()>;

  static inline engine::Ref<MenuPopUpQueue> instance;

  // Queues a pop-up: `open` runs when its turn comes, which may be at once; from then on
  // the next one waits while `onScreen` holds. A kind already waiting is replaced.
  void Add(Kind kind, Opener open, OnScreen onScreen);
  bool Waiting(Kind kind) const;
  // Something the queue opened is still on screen.
  bool Showing() const;

  // Whether the menu's main page is the page on screen.
  static bool MainMenuShowing();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Entry {
    Kind kind;
    Opener open;
    OnScreen onScreen;
  };
  void next();
  static bool screenHeldElsewhere();

  std::vector<Entry> waiting_;
  OnScreen current_;
  int sceneLoadedSub_ = -1;
};

}  // namespace rr
