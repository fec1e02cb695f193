#pragma once
#include "engine/core/log.h"

namespace rr {

// The ad framework's own progress lines. The configuration's debug flag switches them
// (and only them): the engine's debug log keeps its own switch.
class AdLog {
 public:
  static inline bool enabled = true;

  template <class... A>
  static void Write(const A&... a) {
    if (enabled) engine::Log::Debug("ads: ", a...);
  }
};

}  // namespace rr
