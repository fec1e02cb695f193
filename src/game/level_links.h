#pragma once
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Camera;
class Collider;
struct Collision;
}  // namespace engine

// The few places where level play reaches other subsystems (HUD, timer, bike, physics,
// scene loading). Each call checks that its partner exists and otherwise does nothing.
namespace rr::links {

// HUD
void SetTargetCP(int count);
void UpdateCPText(int count);
void UpdateCoins();
void AddCollectedCoin();
void Show_CollectText();
void Call_Revive();
void HideRevivePage();
// Level timer
void SetTimer(float seconds, bool run);
// Bike
void Show_LCCam(engine::GameObject* bike);
void Enable_Booster(engine::GameObject* bike);
// Particle system on the main camera's child at `index`.
void PlayCameraEffect(int index);
// Physics
void PlaceBody(engine::GameObject* obj, engine::Vector3 position, engine::Quaternion rotation);
engine::GameObject* ObjectOf(engine::Collider* c);
engine::GameObject* ObjectOf(const engine::Collision& c);
void SwitchOffColliders(engine::GameObject* obj);
void HideRenderers(engine::GameObject* obj);
// Authoring: pointer went down this frame (its screen point), the save key, the ground
// under a point, and writing path markers out as a level's rings.
bool PointerPressed(engine::Vector3& screen);
bool SaveKeyPressed();
bool ScreenToWorld(const engine::Camera* cam, engine::Vector3 screen, engine::Vector3& world);
bool RaycastDown(engine::Vector3 from, float distance, engine::Vector3& hit);
bool WriteRings(const std::string& file, const std::vector<engine::Vector3>& points, float size);
// Scene change through the loading scene.
void LoadThroughLoading(const char* target);

}  // namespace rr::links
