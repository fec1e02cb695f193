#pragma once
#include <string>

#include "engine/platform/backend.h"
#include "engine/render/display.h"

namespace rr {

// What start-up asks of the platform the program is built for. It is the one place that
// names backends: platform_start_desktop.cpp (SDL2, GL, libcurl, or no devices headless)
// or platform_start_web.cpp (the browser's canvas, input, sound, fetch and storage), and
// the build compiles the one of its platform.
class PlatformStart {
 public:
  // First thing in main.
  static void PrepareProcess();
  // The pieces every run has, windowed or headless: storage folders, the web, the address
  // launcher, the data folder's lock, whether there are threads, the crash catcher.
  static void AddSystem(engine::Backend& backend);
  // Whether a window (or a canvas) could be opened here at all.
  static bool DisplayLikely();
  // What a window needs loaded first; false with why, and what to do about it.
  static bool PrepareDisplay(std::string& why);
  // Opens the window and adds it with its devices and clock; false, one log line saying
  // why, when it cannot.
  static bool OpenWindow(const engine::WindowOptions& options, engine::Backend& backend);
  // No window: no devices, frames of a fixed length.
  static void AddHeadlessDevices(engine::Backend& backend);
  // The end of main with exit code `rc`.
  static int Finish(int rc);
};

}  // namespace rr
