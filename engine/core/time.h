#pragma once

namespace engine {

// Engine clock. Written only by the main loop (and timeScale by game code).
struct Time {
  static inline float deltaTime = 0.0f;  // scaled; fixedDeltaTime inside FixedUpdate
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float time = 0.0f;  // scaled seconds since start
  static inline float unscaledTime = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline float timeSinceLevelLoad = 0.0f;
  static inline float timeScale = 1.0f;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;
};

}  // namespace engine
