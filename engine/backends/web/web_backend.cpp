/*
 * Fills a Backend with the browser's implementations. AddSystem sets the services that need no
 * canvas, while OpenCanvas and AddHeadlessDevices fill the same five device slots, so the later
 * call wins. Backend receives plain pointers to objects that live in statics or are never deleted.
 */
#include "engine/backends/web/web_backend.h"

#include <emscripten/emscripten.h>

#include "engine/backends/web/openal_audio_device.h"
#include "engine/backends/web/page_clipboard.h"
#include "engine/backends/web/page_crash_catcher.h"
#include "engine/backends/web/page_fetch_transport.h"
#include "engine/backends/web/page_frame_clock.h"
#include "engine/backends/web/page_storage_folders.h"
#include "engine/backends/web/tab_address_launcher.h"
#include "engine/backends/web/tab_data_folder_lock.h"
#include "engine/backends/web/web_canvas.h"
#include "engine/backends/web/web_input.h"
#include "engine/backends/web/yielding_frame_clock.h"
#include "engine/services/crash_reporter.h"

namespace engine {

namespace {
// clang-format off
EM_JS(void, pageFolder, (char* out, int size), { Module.ringrider.siteUrl(out, size); });
// clang-format on
}  // namespace

std::string WebBackend::SiteUrl() {
  char url[2048] = {};
  // The page gets the buffer's size along with it; the zero fill makes the result an empty string
  // if nothing is written.
  pageFolder(url, sizeof url);
  return url;
}

void WebBackend::AddSystem(Backend& backend) {
  backend.storage = &PageStorageFolders::get();
  backend.web = &PageFetchTransport::get();
  backend.launcher = &TabAddressLauncher::get();
  backend.folderLock = &TabDataFolderLock::get();
  backend.threads = false;
  CrashReporter::UseCatcher(&PageCrashCatcher::get());
}

bool WebBackend::OpenCanvas(const WindowOptions& options, Backend& backend) {
  // Opening comes first, so on failure no input is attached and the Backend's device slots keep
  // what they held.
  if (!WebCanvas::get().Open(options)) return false;
  WebInput::get().Attach();
  backend.display = &WebCanvas::get();
  backend.input = &WebInput::get();
  backend.audio = &OpenAlAudioDevice::get();
  backend.clipboard = &PageClipboard::get();
  backend.clock = &PageFrameClock::get();
  return true;
}

void WebBackend::AddHeadlessDevices(Backend& backend) {
  // Static because the Backend keeps only its address after this returns.
  static YieldingFrameClock clock(1.0f / 60.0f);
  backend.display = nullptr;
  backend.input = nullptr;
  backend.audio = nullptr;
  backend.clipboard = nullptr;
  backend.clock = &clock;
}

}  // namespace engine
