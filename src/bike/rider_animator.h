#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace rr {

// A small animator for the rider: named float and bool parameters drive a lean into
// the turn, a crouch with speed and a tucked pose in the air. After the pose its arms
// reach for the handlebar's grips, wherever torso and bars have turned.
class RiderAnimator : public engine::Component {
 public:
  engine::Ref<engine::Transform> torso;  // leans and crouches; the rider's root when absent
  float leanPerSteer = 10.0f;
  float crouchAtSpeed = 15.0f;

  // Two bones from the shoulder to the grip. The bones are children of the rider's
  // object with their own +z along the bone; the shoulder is a point of the torso.
  struct Arm {
    engine::Ref<engine::Transform> upper, fore, grip;
    engine::Vector3 shoulder;
    float side = 1.0f;  // +1 right, -1 left: which way the elbow points
  };
  Arm arms[2];
  float upperArmLength = 0.31f, foreArmLength = 0.31f;

  void SetFloat(std::string_view name, float v) { slot(floats_, name) = v; }
  void SetBool(std::string_view name, bool v) { slot(bools_, name) = v; }
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  // The torso's present local rotation becomes the rest pose the animation starts from.
  void TakeRestPose();
  // Puts each arm's bones from its shoulder to its grip (elbow out and down).
  void ReachForGrips();

  // Where two bones of these lengths bend to reach from `root` towards `target`, the
  // bend turned towards `pole`.
  static engine::Vector3 Bend(engine::Vector3 root, engine::Vector3 target, float first,
                              float second, engine::Vector3 pole);

  void Awake() override;
  void LateUpdate() override;

 private:
  // A handful of names, set and read every frame: a short list beats a tree of strings.
  template <class T>
  using Params = std::vector<std::pair<std::string, T>>;
  template <class T>
  static T& slot(Params<T>& params, std::string_view name) {
    for (auto& [n, v] : params)
      if (n == name) return v;
    return params.emplace_back(std::string(name), T{}).second;
  }
  template <class T>
  static const T* find(const Params<T>& params, std::string_view name) {
    for (const auto& [n, v] : params)
      if (n == name) return &v;
    return nullptr;
  }
  Params<float> floats_;
  Params<bool> bools_;
  engine::Quaternion rest_;
  bool rested_ = false;
  float lean_ = 0.0f;
  // What each arm last reached from and to, in the rider's space.
  bool reached_[2] = {false, false};
  engine::Vector3 from_[2], to_[2];
};

}  // namespace rr
