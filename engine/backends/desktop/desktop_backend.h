#pragma once
#include <cstddef>
#include <string>

#include "engine/platform/backend.h"
#include "engine/render/display.h"

namespace engine {

// The Linux desktop: SDL2 for the window with its OpenGL 3.3 context, input, sound and the
// clipboard; libcurl for the web; the XDG folders for storage; processes for the opener
// of addresses, flock for the data folder, signals for crashes. SDL2 and libcurl are
// opened when first needed, so a run without a window or a download loads neither.
class DesktopBackend {
 public:
  // First thing in the process: the heap is reserved in one piece of `bytes`.
  static void PrepareProcess(std::size_t bytes);
  // What every run on the desktop uses, windowed or headless: the XDG folders, libcurl,
  // the address opener, the data folder's lock, threads; and the crash catcher.
  static void AddSystem(Backend& backend);
  // Whether a window could be opened here at all (a display, or a video driver by name).
  static bool DisplayLikely();
  // Loads SDL2; false with why (and what to do about it) when it is not installed.
  static bool PrepareDisplay(std::string& why);
  // Opens the window and adds it with the devices that come with it (SDL input, sound,
  // the clipboard) and the wall clock; false, one log line saying why, when it cannot.
  static bool OpenWindow(const WindowOptions& options, Backend& backend);
};

}  // namespace engine
