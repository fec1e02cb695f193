#include "engine/backends/desktop/desktop_backend.h"

#include "engine/backends/desktop/curl_web_transport.h"
#include "engine/backends/desktop/sdl_audio_device.h"
#include "engine/backends/desktop/sdl_clipboard.h"
#include "engine/backends/desktop/sdl_input.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/backends/desktop/sdl_window.h"
#include "engine/backends/desktop/wall_frame_clock.h"
#include "engine/backends/desktop/xdg_storage_folders.h"

namespace engine {

void DesktopBackend::AddSystem(Backend& backend) {
  backend.storage = &XdgStorageFolders::get();
  backend.web = &CurlWebTransport::get();
}

bool DesktopBackend::DisplayLikely() {
  return SdlWindow::DisplayLikely();
}

bool DesktopBackend::LoadSdl(std::string& why) {
  return SdlLibrary::Open(why);
}

bool DesktopBackend::OpenWindow(const WindowOptions& options, Backend& backend) {
  if (!SdlWindow::get().Open(options)) return false;
  backend.display = &SdlWindow::get();
  backend.input = &SdlInput::get();
  backend.audio = &SdlAudioDevice::get();
  backend.clipboard = &SdlClipboard::get();
  backend.clock = &WallFrameClock::get();
  return true;
}

}  // namespace engine
