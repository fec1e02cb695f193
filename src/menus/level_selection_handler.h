#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Scrollbar;
}

namespace rr {

// The level list of the menu: locks on the levels not yet open, the list scrolled to
// the newest open one, and the way from a chosen level to the garage.
class LevelSelectionHandler : public engine::Component {
 public:
  static inline engine::Ref<LevelSelectionHandler> _instance;

  engine::Ref<engine::Scrollbar> scroll;
  // One lock overlay per level; entry 0 belongs to level 1.
  std::vector<engine::Ref<engine::GameObject>> mg_LockImage;
  int unlockedLvls = 0;
  // Why a level cannot be played (its file and field), or empty; unset, every level can.
  std::function<std::string(int level)> levelProblem;
  // One overlay per level, shown over the card of a level that cannot be played.
  std::vector<engine::Ref<engine::GameObject>> brokenImages;

  void Awake() override;
  void Start() override;

  void Set_ScrollOnPosition();
  void Check_LevelLock();
  // Marks the open levels that cannot be played.
  void checkLevelFiles();
  void SelectLevel(int _val);

  // Where the list sits for an unlocked count: 0 is the level-1 end, kept inside 0..1.
  static float ScrollValueFor(int unlockedCount);

 private:
  void markBroken(int level, const std::string& problem);
};

}  // namespace rr
