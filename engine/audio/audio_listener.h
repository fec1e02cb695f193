#pragma once
#include "engine/core/component.h"

namespace engine {

// The ears of the scene. Its static volume and pause govern every source: the
// sound on/off setting is this volume. Values outside 0..1 are clamped when mixed.
class AudioListener : public Component {
 public:
  static inline float volume = 1.0f;
  // Holds every source where it is (silent, positions kept) until cleared.
  static inline bool pause = false;
};

}  // namespace engine
