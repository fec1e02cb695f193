#pragma once
#include <string>

#include "engine/platform/backend.h"
#include "engine/render/display.h"

namespace engine {

// A browser, through emscripten: the page's canvas with WebGL 2, its keyboard, mouse,
// fingers, pad and motion sensor, Web Audio through OpenAL, the page's fetch(), folders
// kept in IndexedDB, a new tab for addresses, one tab at a time on the data folder, the
// page's crash catching, and no threads of our own. page.js is its side of the page.
class WebBackend {
 public:
  // What every run in a browser uses, with a canvas or headless.
  static void AddSystem(Backend& backend);
  // The folder of the page's address ("https://host/game/"), where its site serves the
  // game's files.
  static std::string SiteUrl();
  // The canvas and its devices; false, one log line saying why, when WebGL 2 is missing.
  static bool OpenCanvas(const WindowOptions& options, Backend& backend);
  // A headless run: no devices, fixed frames, the page given its turn every few ms.
  static void AddHeadlessDevices(Backend& backend);
};

}  // namespace engine
