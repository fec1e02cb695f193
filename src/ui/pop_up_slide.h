#pragma once

namespace engine {
class GameObject;
}

namespace rr {

// How the framework's pop-ups come in: the panel drops from 1000 units above its place
// with a spring, on real time so a pop-up over a paused game still arrives.
struct PopUpSlide {
  static constexpr float kHeight = 1000.0f;
  static constexpr float kSeconds = 0.4f;
  static void In(engine::GameObject* panel);
};

}  // namespace rr
