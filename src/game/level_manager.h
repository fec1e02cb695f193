#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rr {

// Opens the chosen level of the riding scene: its root, its time, then the session.
class LevelManager : public engine::Component {
 public:
  static inline engine::Ref<LevelManager> _instance;

  std::vector<engine::Ref<engine::GameObject>> mg_Levels;
  std::vector<int> mi_LevelTimes;
  // Per level (entry 0 is level 1): why a level of this scene cannot be played (its
  // file and field), or empty. Such a level has no root.
  std::vector<std::string> levelErrors;
  // 0-based index of the level being played once the level has started.
  int mi_SelectedLevel = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Enable_Level();

  // The level root being played, or null before the start.
  engine::GameObject* currentLevelRoot() const;

 private:
  // The chosen level cannot be played: no other is ridden in its place (its pay, best
  // time and ghost would be kept under this one's number); back to the level list.
  void refuse(const std::string& error);

  bool enabled_ = false;
};

}  // namespace rr
