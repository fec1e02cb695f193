/*
 * Turns the bike's trigger and contact events into game events, chosen by the other object's tag.
 * Rings go through the level's checkpoint handler, coins and boosters are used up at the touch,
 * and hazards offer a revive. Triggers and contacts share the latch _bTriggered, so one crash that
 * touches several hazards makes one offer; further hazards are ignored for as long as it stays
 * set.
 */
#include "src/game/collision_handler.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "src/bike/bike_control.h"
#include "src/bike/bike_fx.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/level_manager.h"
#include "src/shared/game_names.h"

using namespace engine;

namespace rr {

namespace {
bool Playing() {
  return GameManager::_instance && GameManager::_instance->m_GameState == e_GameState::GamePlay;
}
InGameUIHandler* hud() {
  return InGameUIHandler::_instance.get();
}
void switchOffColliders(GameObject* obj) {
  for (Collider* c : obj->GetComponents<Collider>()) c->setEnabled(false);
}
void playCameraEffect(int index) {
  fx::play(fx::cameraEffect(index));
}
// A hazard was hit: the pad shakes hard, and the revive is offered (the ride session refuses
// it once the last ring is taken).
void offerRevive() {
  engine::Gamepad::Rumble(1.0f, 1.0f, 0.6f);
  if (hud()) hud()->Call_Revive();
}
}  // namespace

void CollisionHandler::Awake() {
  _instance = this;
}

void CollisionHandler::Start() {
  // The handler sits on the current level's root, so the level must be in place by now. Without a
  // handler each ring is treated as not due.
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
  TriggerEntered(other ? other->gameObject() : nullptr);
}

void CollisionHandler::OnCollisionEnter(const Collision& c) {
  ContactWith(c.gameObject());
}

void CollisionHandler::TriggerEntered(GameObject* other) {
  if (!other) return;
  const std::string& tag = other->tag;
  if (tag == Tags::kRing) {
    // RemoveCheckpoint comes last in the test because it changes the list, and it must succeed
    // before anything is counted. The ring stays in the scene for another 0.2 s, and touching it
    // again then fails here.
    if (Playing() && scr_CheckpointHandler && scr_CheckpointHandler->RemoveCheckpoint(other)) {
      // On the last ring this informs the ride session while CheckPoints_Count does not yet
      // include that ring.
      scr_CheckpointHandler->Assign_NextCheckpoint();
      Destroy(other, 0.2f);
      ++CheckPoints_Count;
      if (hud()) {
        hud()->Show_CollectText();
        hud()->UpdateCPText(CheckPoints_Count);
      }
    } else {
      Log::Debug("CollisionHandler: ring \"", other->name, "\" is not the one due");
    }
  }
  if (tag == Tags::kCoin) {
    // Off at the first touch, so a coin counts once however often it is entered.
    switchOffColliders(other);
    // The delayed Destroy leaves the object around briefly, so it is hidden at once.
    for (MeshRenderer* r : other->GetComponentsInChildren<MeshRenderer>(true)) r->setEnabled(false);
    if (hud()) {
      ++hud()->_iCoinCollectedCount;
      hud()->UpdateCoins();
    }
    playCameraEffect(0);
    Destroy(other, 0.02f);
  }
  if (tag == Tags::kFailTrigger && !_bTriggered) {
    _bTriggered = true;
    // The blast appears at the trigger's own position, but what is removed a second later is the
    // trigger's parent, if it has one.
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
    offerRevive();
  }
  // Unlike a fail trigger, an obstacle is not destroyed here and shows no blast.
  if (tag == Tags::kObstacle && !_bTriggered) {
    _bTriggered = true;
    offerRevive();
  }
  if (tag == Tags::kBooster) {
    switchOffColliders(other);
    // With no bike chosen the booster is still used up and its camera effect still plays.
    if (BikeControl* bike =
            GameManager::_instance ? GameManager::_instance->selectedBike() : nullptr)
      bike->Enable_Booster();
    playCameraEffect(2);
    Destroy(other, 0.1f);
  }
}

void CollisionHandler::ContactWith(GameObject* other) {
  // A substring match, unlike the exact comparisons for triggers: a tag that merely contains the
  // obstacle tag counts as well.
  if (!other || other->tag.find(Tags::kObstacle) == std::string::npos || _bTriggered) return;
  _bTriggered = true;
  offerRevive();
}

}  // namespace rr
