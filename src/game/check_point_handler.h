#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace rr {

// The rings of one level, to be ridden in order; sits on the level's root.
class CheckPointHandler : public engine::Component {
 public:
  static inline engine::Ref<CheckPointHandler> _instance;

  engine::Ref<engine::GameObject> mg_CheckpointObj;
  std::vector<engine::Ref<engine::GameObject>> CheckpointList;
  engine::Ref<engine::GameObject> mg_NextCheckpoint;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Assign_NextCheckpoint();
  // Where the ring due next is, for the bike's arrow; false once none is left.
  bool NextCheckpointPosition(engine::Vector3& out) const;
  // Takes `ring` off the list when it is the one due; false (and nothing changes) otherwise.
  bool RemoveCheckpoint(engine::GameObject* ring);
};

}  // namespace rr
