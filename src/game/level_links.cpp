#include "src/game/level_links.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

using namespace engine;

namespace rr::links {

void SetTargetCP(int) {}
void UpdateCPText(int) {}
void UpdateCoins() {}
void AddCollectedCoin() {}
void Show_CollectText() {}
void Call_Revive() {}
void HideRevivePage() {}
void SetTimer(float, bool) {}
void Show_LCCam(GameObject*) {}
void Enable_Booster(GameObject*) {}
void PlayCameraEffect(int) {}
void PlaceBody(GameObject*, Vector3, Quaternion) {}
GameObject* ObjectOf(Collider*) {
  return nullptr;
}
GameObject* ObjectOf(const Collision&) {
  return nullptr;
}
void SwitchOffColliders(GameObject*) {}
void HideRenderers(GameObject*) {}
bool PointerPressed(Vector3&) {
  return false;
}
bool SaveKeyPressed() {
  return false;
}
bool ScreenToWorld(const Camera*, Vector3, Vector3&) {
  return false;
}
bool RaycastDown(Vector3, float, Vector3&) {
  return false;
}
bool WriteRings(const std::string&, const std::vector<Vector3>&, float) {
  return false;
}
// Until the loading scene exists the target opens straight away.
void LoadThroughLoading(const char* target) {
  SceneManager::LoadScene(target);
}

}  // namespace rr::links
