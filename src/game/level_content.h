#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rr {

// What a level root holds besides its checkpoint handler and start (rings, pickups,
// hazards, props), built the first time the level is opened: a riding scene has a root
// for every level of its own, and only one of them is ridden.
class LevelContent : public engine::Component {
 public:
  // Builds the content under the root; returns why it could not (the level's file and
  // field), or an empty text.
  std::function<std::string(engine::GameObject& root)> build;

  // A root woken some other way than by the level manager still gets its content.
  void Awake() override { Build(); }
  // Runs `build` once. The level manager calls it while the root still sleeps, so the
  // content wakes together with the root.
  void Build();
  bool built() const { return built_; }
  // Why the content is missing: the level cannot be played.
  const std::string& error() const { return error_; }

 private:
  bool built_ = false;
  std::string error_;
};

}  // namespace rr
