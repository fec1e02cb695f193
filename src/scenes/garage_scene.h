#pragma once

namespace engine {
class GameObject;
}

namespace rr {

struct BikeInfo;

// "Upgrade" (build index 3): the garage with the bikes on a turning platform.
void RegisterGarageScene();
void BuildGarageScene();

// A bike to look at: the riding bike's body and wheels in its colours, no physics.
engine::GameObject* BuildShowBike(const BikeInfo& info, int index, engine::GameObject* parent);

}  // namespace rr
