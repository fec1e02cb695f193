/*
 * Carries small requests from level play to the HUD, timer, bike, camera, physics and scene
 * loading, so callers need only the forward declarations of the matching header. The HUD and timer
 * are reached through their static _instance, the bike by a component lookup on the object passed
 * in. Functions that fill an out parameter return false and leave it unwritten when there is no
 * result, so callers must test the return value first.
 */
#include "src/game/level_links.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "src/bike/bike_control.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/timer_handler.h"
#include "src/menus/loading_manager.h"
#include "src/scenes/level_data.h"
#include "src/ui/page_anim_handler.h"

using namespace engine;

namespace rr::links {

void SetTargetCP(int count) {
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->TargetCP = count;
}
void UpdateCPText(int count) {
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->UpdateCPText(count);
}
void UpdateCoins() {
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->UpdateCoins();
}
void AddCollectedCoin() {
  if (InGameUIHandler::_instance) ++InGameUIHandler::_instance->_iCoinCollectedCount;
}
void Show_CollectText() {
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->Show_CollectText();
}
void Call_Revive() {
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->Call_Revive();
}
void HideRevivePage() {
  if (InGameUIHandler::_instance && InGameUIHandler::_instance->mg_Revive)
    InGameUIHandler::_instance->mg_Revive->Call_TweenOut();
}
// Writes the timer's fields directly, the time before the run flag; with run false the new time is
// stored and the flag cleared.
void SetTimer(float seconds, bool run) {
  if (!TimerHandler::_instance) return;
  TimerHandler::_instance->TimeInSec = seconds;
  TimerHandler::_instance->TimerCanRun = run;
}

void Show_LCCam(GameObject* bike) {
  if (BikeControl* b = bike ? bike->GetComponent<BikeControl>() : nullptr) b->Show_LCCam();
}

void Enable_Booster(GameObject* bike) {
  if (BikeControl* b = bike ? bike->GetComponent<BikeControl>() : nullptr) b->Enable_Booster();
}

void PlayCameraEffect(int index) {
  Camera* cam = Camera::main();
  // The index must be below the child count: index 2 needs at least three children on the main
  // camera.
  if (!cam || cam->transform()->childCount() <= index) return;
  if (auto* p = cam->transform()->GetChild(index)->gameObject()->GetComponent<ParticleSystem>())
    p->Play();
}

void HideRenderers(GameObject* obj) {
  if (!obj) return;
  // The true argument takes in inactive children too. Only drawing stops; the objects stay active
  // and their colliders keep working.
  for (MeshRenderer* r : obj->GetComponentsInChildren<MeshRenderer>(true)) r->setEnabled(false);
}

void PlaceBody(GameObject* obj, Vector3 position, Quaternion rotation) {
  if (!obj) return;
  obj->transform()->SetPositionAndRotation(position, rotation);
  // Without clearing both velocities the body would carry its old motion on from the new place.
  if (Rigidbody* rb = obj->GetComponent<Rigidbody>()) {
    rb->setVelocity(Vector3::zero());
    rb->setAngularVelocity(Vector3::zero());
  }
}
GameObject* ObjectOf(Collider* c) {
  return c ? c->gameObject() : nullptr;
}
GameObject* ObjectOf(const Collision& c) {
  return c.gameObject();
}
void SwitchOffColliders(GameObject* obj) {
  if (!obj) return;
  // Covers the colliders on the object itself; those on its children stay enabled.
  for (Collider* c : obj->GetComponents<Collider>()) c->setEnabled(false);
}
bool RaycastDown(Vector3 from, float distance, Vector3& hit) {
  RaycastHit h;
  // Triggers are ignored, so the ray lands on solid colliders and passes through trigger volumes.
  if (!Physics::Raycast(from, Vector3(0, -1, 0), h, distance, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return false;
  hit = h.point;
  return true;
}

bool PointerPressed(Vector3& screen) {
  if (!Input::GetMouseButtonDown(0)) return false;
  screen = Input::mousePosition();
  return true;
}

bool SaveKeyPressed() {
  return Input::GetKeyDown(KeyCode::F5);
}

bool ScreenToWorld(const Camera* cam, Vector3 screen, Vector3& world) {
  if (!cam) return false;
  // Halfway down the view ray: for the top-down authoring camera that is straight
  // above the ground under the pointer.
  screen.z = std::max(cam->nearClipPlane, cam->transform()->position().y * 0.5f);
  world = cam->ScreenToWorldPoint(screen);
  return true;
}

bool WriteRings(const std::string& file, const std::vector<Vector3>& points, float size) {
  std::string error;
  if (!WriteLevelRings(file, points, size, error)) {
    Log::Error(error);
    return false;
  }
  Log::Info("wrote ", points.size(), " rings to ", file);
  return true;
}

void LoadThroughLoading(const char* target) {
  // Until the loading scene is part of the game the target opens straight away.
  if (SceneManager::IsRegistered(LoadingManager::kLoadingScene)) {
    LoadingManager::LoadViaLoadingScene(target);
  } else {
    // SceneName is set on this path as well, so it holds the target whichever way the scene opens.
    LoadingManager::SceneName = target;
    SceneManager::LoadScene(target);
  }
}

}  // namespace rr::links
