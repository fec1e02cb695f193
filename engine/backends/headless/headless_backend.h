#pragma once
#include "engine/platform/backend.h"

namespace engine {

// A run without a window: the null display (draw lists built only when asked, Screen a
// settable size), the null sound driver, no input devices (ScriptedInput drives), and
// frames of a fixed 1/60 s. Folders and the web come from the system it runs on.
class HeadlessBackend {
 public:
  static void AddDevices(Backend& backend);
};

}  // namespace engine
