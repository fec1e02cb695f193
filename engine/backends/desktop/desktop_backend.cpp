/*
 * Fills a Backend with pointers to process-wide objects in two stages. AddSystem sets what needs
 * no window; OpenWindow adds display, input, audio, clipboard and clock. Both write into the
 * Backend the caller passes and keep nothing themselves.
 */
#include "engine/backends/desktop/desktop_backend.h"

#include "engine/backends/desktop/curl_web_transport.h"
#include "engine/backends/desktop/flock_data_folder_lock.h"
#include "engine/backends/desktop/heap_reserve.h"
#include "engine/backends/desktop/sdl_audio_device.h"
#include "engine/backends/desktop/sdl_clipboard.h"
#include "engine/backends/desktop/sdl_input.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/backends/desktop/sdl_window.h"
#include "engine/backends/desktop/signal_crash_catcher.h"
#include "engine/backends/desktop/spawn_address_launcher.h"
#include "engine/backends/desktop/wall_frame_clock.h"
#include "engine/backends/desktop/xdg_storage_folders.h"
#include "engine/services/crash_reporter.h"

namespace engine {

void DesktopBackend::PrepareProcess(std::size_t bytes) {
  ReserveHeap(bytes);
}

void DesktopBackend::AddSystem(Backend& backend) {
  backend.storage = &XdgStorageFolders::get();
  // Getting the transport starts no thread and opens no libcurl; its first Start creates the
  // worker.
  backend.web = &CurlWebTransport::get();
  backend.launcher = &SpawnAddressLauncher::get();
  backend.folderLock = &FlockDataFolderLock::get();
  backend.threads = true;
  CrashReporter::UseCatcher(&SignalCrashCatcher::get());
}

bool DesktopBackend::DisplayLikely() {
  return SdlWindow::DisplayLikely();
}

bool DesktopBackend::PrepareDisplay(std::string& why) {
  if (SdlLibrary::Open(why)) return true;
  // The advice is appended to the loader's reason, so the caller can show the string as it stands.
  why += ". Install SDL2 or run with --headless.";
  return false;
}

bool DesktopBackend::OpenWindow(const WindowOptions& options, Backend& backend) {
  // Returning before the first assignment leaves the Backend's fields as they were when the window
  // fails to open.
  if (!SdlWindow::get().Open(options)) return false;
  backend.display = &SdlWindow::get();
  backend.input = &SdlInput::get();
  backend.audio = &SdlAudioDevice::get();
  backend.clipboard = &SdlClipboard::get();
  backend.clock = &WallFrameClock::get();
  return true;
}

}  // namespace engine
