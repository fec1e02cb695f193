#pragma once
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace rr {

// A small animator for the rider: named float and bool parameters drive a lean into
// the turn, a crouch with speed and a tucked pose in the air.
class RiderAnimator : public engine::Component {
 public:
  engine::Ref<engine::Transform> torso;  // leans and crouches; the rider's root when absent
  float leanPerSteer = 25.0f;
  float crouchAtSpeed = 15.0f;

  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
  engine::Quaternion rest_;
};

}  // namespace rr
