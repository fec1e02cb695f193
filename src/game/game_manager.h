#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "src/game/ride_session.h"

namespace rr {

class BikeControl;
class CollisionHandler;

// The riding scene's session: which bike rides, where it starts, the base rewards, and the
// ride itself (its session decides every change of state and what the outcome pays).
class GameManager : public engine::Component {
 public:
  static inline engine::Ref<GameManager> _instance;

  // Written by the ride session alone; read by the scene's parts and the scripts.
  e_GameState m_GameState = e_GameState::GamePlay;
  engine::Ref<CollisionHandler> scr_CollisionHandler;
  std::vector<engine::Ref<engine::GameObject>> mg_Bikes;
  std::vector<engine::Ref<engine::Transform>> mt_BikePos;
  engine::Ref<engine::GameObject> mg_SelectedBike;
  int mi_SelectedBike = 0;
  // Indexed by level number; entry 0 is unused.
  std::vector<int> mi_LevelRewards;
  engine::Ref<engine::GameObject> _gEnvi;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Set_InitialProperties();
  // Revive granted: back to riding (RideSession::Revive).
  void Call_ResumeGame();

  // mi_LevelRewards[level], or 0 (logged) when the table has no such entry.
  int LevelReward(int level) const;
  // The riding bike's controller; null before a bike is chosen.
  BikeControl* selectedBike() const;

  RideSession& session() { return session_; }

 private:
  RideSession session_;
};

}  // namespace rr
