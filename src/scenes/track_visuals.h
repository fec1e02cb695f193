#pragma once
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace rr {
class BikeControl;
class BikeCamera;
}  // namespace rr

// Looks, sounds and displays of the test track. Headless runs build the same objects;
// the parts whose engine module is not in the build are left out.
namespace rr::visuals {

void Box(engine::GameObject* obj, engine::Vector3 size, engine::Color colour);
void Dust(engine::GameObject* dustTemplate);
// The arrow's look on a child of `arrow`, returned for the bike to turn to the camera.
engine::Transform* Arrow(engine::GameObject* arrow);
void BikeEffects(BikeControl* bike, engine::GameObject* mainBody, engine::GameObject* exhaust);
void Environment();
void Camera(engine::GameObject* cameraObject);
void Hud(BikeCamera* camera, BikeControl* bike);

}  // namespace rr::visuals
