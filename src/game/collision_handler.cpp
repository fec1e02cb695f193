#include "src/game/collision_handler.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/level_links.h"
#include "src/game/level_manager.h"

using namespace engine;

namespace rr {

namespace {
// After the last ring the ride is over: nothing may turn it into a fail.
bool RideFinished(const CheckPointHandler* h) {
  return h && h->CheckpointList.empty();
}
bool Playing() {
  return GameManager::_instance && GameManager::_instance->m_GameState == e_GameState::GamePlay;
}
}  // namespace

void CollisionHandler::Awake() {
  _instance = this;
}

void CollisionHandler::Start() {
  scr_CheckpointHandler = nullptr;
  if (LevelManager::_instance)
    if (GameObject* root = LevelManager::_instance->currentLevelRoot())
      scr_CheckpointHandler = root->GetComponent<CheckPointHandler>();
  if (!scr_CheckpointHandler) Log::Warning("CollisionHandler: no checkpoint handler on the level");
}

void CollisionHandler::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void CollisionHandler::OnTriggerEnter(Collider* other) {
  TriggerEntered(links::ObjectOf(other));
}

void CollisionHandler::OnCollisionEnter(const Collision& c) {
  ContactWith(links::ObjectOf(c));
}

void CollisionHandler::TriggerEntered(GameObject* other) {
  if (!other) return;
  const std::string& tag = other->tag;
  if (tag == "Ring") {
    if (Playing() && scr_CheckpointHandler && scr_CheckpointHandler->RemoveCheckpoint(other)) {
      scr_CheckpointHandler->Assign_NextCheckpoint();
      Destroy(other, 0.2f);
      ++CheckPoints_Count;
      links::Show_CollectText();
      links::UpdateCPText(CheckPoints_Count);
    } else {
      Log::Debug("CollisionHandler: ring \"", other->name, "\" is not the one due");
    }
  }
  if (tag == "Coin") {
    // Off at the first touch, so a coin counts once however often it is entered.
    links::SwitchOffColliders(other);
    links::HideRenderers(other);
    links::AddCollectedCoin();
    links::PlayCameraEffect(0);
    links::UpdateCoins();
    Destroy(other, 0.02f);
  }
  if (tag == "LFTrigger" && !_bTriggered) {
    _bTriggered = true;
    Transform* t = other->transform();
    if (mg_BlastEffect) {
      GameObject* blast = Instantiate(mg_BlastEffect.get(), t->position(), Quaternion::identity());
      if (blast) {
        blast->SetActive(true);
        Destroy(blast, 1.0f);
      }
    }
    // A trigger without a hazard around it takes itself away.
    Destroy(t->parent() ? t->parent()->gameObject() : other, 1.0f);
    if (!RideFinished(scr_CheckpointHandler.get())) links::Call_Revive();
  }
  if (tag == "Obstacle" && !_bTriggered) {
    _bTriggered = true;
    if (!RideFinished(scr_CheckpointHandler.get())) links::Call_Revive();
  }
  if (tag == "Booster") {
    links::SwitchOffColliders(other);
    if (GameManager::_instance)
      links::Enable_Booster(GameManager::_instance->mg_SelectedBike.get());
    links::PlayCameraEffect(2);
    Destroy(other, 0.1f);
  }
}

void CollisionHandler::ContactWith(GameObject* other) {
  if (!other || other->tag.find("Obstacle") == std::string::npos || _bTriggered) return;
  _bTriggered = true;
  if (!RideFinished(scr_CheckpointHandler.get())) links::Call_Revive();
}

}  // namespace rr
