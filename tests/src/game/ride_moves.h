#pragma once
// What a ride does to the level, for tests of any fixture that rides a level scene: the bike
// set down on a ring, hazard, obstacle or pickup, as a level start places it, so that its
// own trigger shell meets the thing's collider in the next physics step.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"

namespace rr::testing {

namespace ride_moves_detail {
inline engine::Transform* ridingBike() {
  GameManager* gm = GameManager::_instance;
  return gm && gm->mg_SelectedBike ? gm->mg_SelectedBike->transform() : nullptr;
}
// The bike at rest there, and the frames up to the next physics step.
inline void placeBike(engine::Vector3 at, engine::Quaternion rotation) {
  using namespace engine;
  Transform* bike = ridingBike();
  ASSERT_TRUE(bike);
  bike->SetPositionAndRotation(at, rotation);
  if (auto* rb = bike->gameObject()->GetComponent<Rigidbody>()) {
    rb->setVelocity(Vector3::zero());
    rb->setAngularVelocity(Vector3::zero());
  }
  const float before = Time::fixedTime;
  for (int i = 0; i < 10 && Time::fixedTime == before; ++i) MainLoop::Frame(1.0f / 60.0f);
  ASSERT_NE(Time::fixedTime, before) << "no physics step ran";
}
}  // namespace ride_moves_detail

// The riding bike set down with its trigger shell on the centre of `target`'s collider: the
// entry or the contact arrives as it does on a ride.
inline void SetBikeOn(engine::GameObject* target) {
  using namespace engine;
  ASSERT_TRUE(target);
  Transform* bike = ride_moves_detail::ridingBike();
  ASSERT_TRUE(bike && bike->childCount() > 2);
  Transform* shell = bike->GetChild(2);
  auto* shellBox = shell->gameObject()->GetComponent<BoxCollider>();
  ASSERT_TRUE(shellBox) << "the bike has no trigger shell";
  Vector3 at = target->transform()->position();
  if (auto* box = target->GetComponent<BoxCollider>())
    at = target->transform()->TransformPoint(box->center());
  else if (auto* ball = target->GetComponent<SphereCollider>())
    at = target->transform()->TransformPoint(ball->center());
  ride_moves_detail::placeBike(bike->position() + at - shell->TransformPoint(shellBox->center()),
                               bike->rotation());
}

// Back at the level's start, as the level began.
inline void SetBikeAtStart() {
  GameManager* gm = GameManager::_instance;
  ASSERT_TRUE(gm && LevelManager::_instance);
  engine::Transform* start = gm->mt_BikePos[LevelManager::_instance->mi_SelectedLevel];
  ride_moves_detail::placeBike(start->position(), start->rotation());
}

// Every ring still due, in order.
inline void TakeAllRings() {
  CheckPointHandler* cp = CheckPointHandler::_instance;
  ASSERT_TRUE(cp);
  for (size_t left = cp->CheckpointList.size(); left > 0; --left) {
    SetBikeOn(cp->mg_NextCheckpoint.get());
    ASSERT_EQ(cp->CheckpointList.size(), left - 1) << "the ring due did not count";
  }
}

// The fail trigger of the level's n-th hazard.
inline engine::GameObject* HazardTrigger(int n) {
  engine::GameObject* root =
      LevelManager::_instance ? LevelManager::_instance->currentLevelRoot() : nullptr;
  engine::Transform* hazards = root ? root->transform()->Find("Hazards") : nullptr;
  if (!hazards || n >= hazards->childCount()) {
    ADD_FAILURE() << "the level has no hazard " << n;
    return nullptr;
  }
  return hazards->GetChild(n)->Find("LFTrigger")->gameObject();
}

// A barrier across the way, clear of the route, that a ride may crash into.
inline engine::GameObject* PlaceBarrier(engine::Vector3 at) {
  engine::GameObject* barrier = engine::GameObject::Create("Barrier");
  barrier->tag = "Obstacle";
  barrier->transform()->setPosition(at);
  auto* box = barrier->AddComponent<engine::BoxCollider>();
  box->setSize({8, 3, 1});
  box->setIsTrigger(true);
  return barrier;
}

}  // namespace rr::testing
