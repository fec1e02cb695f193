/*
 * Copies one catalogue entry onto a bike and does nothing for a null bike. Springs, dampers and
 * the front wheel's stiffness reach the wheels in BikeControl::Awake, so this has to run earlier
 * for those to take effect.
 */
#include "src/bike/apply_bike_info.h"

#include "engine/physics/rigidbody.h"
#include "src/bike/bike_control.h"

namespace rr {

void ApplyBikeInfo(const BikeInfo& info, BikeControl* bike) {
  if (!bike) return;
  BikeControl::BikeSetting& s = bike->bikeSetting;
  s.bikePower = info.bikePower;
  s.shiftPower = info.shiftPower;
  s.brakePower = info.brakePower;
  s.springs = info.springs;
  s.dampers = info.dampers;
  s.maxSteerAngle = info.maxSteerAngle;
  s.maxTurn = info.maxTurn;
  s.stiffness = info.stiffness;
  s.LimitForwardSpeed = info.LimitForwardSpeed;
  s.shiftUpRPM = info.shiftUpRPM;
  s.shiftDownRPM = info.shiftDownRPM;
  s.gears = info.gears;
  s.shiftCentre = info.centreOfMass;
  if (auto* rb = bike->gameObject()->GetComponent<engine::Rigidbody>()) rb->setMass(info.mass);
}

}  // namespace rr
