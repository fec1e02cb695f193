#pragma once
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The bike and rider models, built from a bike's look and paint. The same builder
// serves the road, the garage's turntable, the pop-ups and the ghost.
namespace rr::visuals {

struct BikePaint {
  int index = 0;  // which bike of the garage: its look (frame, bodywork, exhaust, wheels)
  engine::Color body = engine::Color::Hex(0xd8452b);
  engine::Color accent = engine::Color::Hex(0x1c1c1f);
};

// Points of the built model that effects and the rider's animation hang on, in the
// body's space where not a transform.
struct BikeModelPoints {
  engine::Vector3 exhaust[2];  // pipe ends, one or two
  int exhausts = 1;
  engine::Transform* grips[2] = {nullptr, nullptr};  // right, left
  engine::Transform* pegs[2] = {nullptr, nullptr};   // right, left
};

// Dresses the visual body (`mainBody`, wheels at z = +-0.75 and y = 0.4 of it), its
// handlebar and the rider with its torso, and rigs the rider's animator (added to the
// rider when missing) so the hands stay on the bars.
BikeModelPoints BikeBody(engine::GameObject* mainBody, engine::GameObject* handlebar,
                         engine::GameObject* rider, engine::GameObject* torso,
                         const BikePaint& paint = {});
// The lower fork that rides up and down with the front axle.
void ForkSliders(engine::GameObject* frontAxle, const BikePaint& paint = {});
// A wheel of the bike's look turning about its object's x axis; `radius` is the tyre's
// outer radius, the one the wheel contact rolls on.
void Wheel(engine::GameObject* wheel, float radius, const BikePaint& paint = {}, bool front = true);

}  // namespace rr::visuals
