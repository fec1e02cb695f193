#pragma once
#include "engine/math/color.h"

namespace engine {

// Scene-wide look: ambient light, linear distance fog and the sky gradient drawn by
// cameras that clear to the sky. Back to these defaults whenever a scene unloads, so
// each scene builder sets its own.
struct RenderSettings {
  static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  static inline bool fog = false;
  static inline Color fogColor{0.72f, 0.82f, 0.92f, 1};
  static inline float fogStartDistance = 60.0f;
  static inline float fogEndDistance = 300.0f;
  static inline Color skyTopColor{0.27f, 0.52f, 0.86f, 1};
  static inline Color skyHorizonColor{0.72f, 0.82f, 0.92f, 1};
  static inline Color skyGroundColor{0.45f, 0.47f, 0.45f, 1};

  static void Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1};
    fog = false;
    fogColor = {0.72f, 0.82f, 0.92f, 1};
    fogStartDistance = 60.0f;
    fogEndDistance = 300.0f;
    skyTopColor = {0.27f, 0.52f, 0.86f, 1};
    skyHorizonColor = {0.72f, 0.82f, 0.92f, 1};
    skyGroundColor = {0.45f, 0.47f, 0.45f, 1};
  }
};

}  // namespace engine
