/*
 * Binds the start-up steps to the desktop backend, except for the devices of a run without a
 * window, which come from the headless one.
 */
#include "app/platform_start.h"
#include "engine/backends/desktop/desktop_backend.h"
#include "engine/backends/headless/headless_backend.h"

namespace rr {

// The size passed is 64 * 2^20 = 67108864 bytes, or 64 MiB; the braces make the shift happen in
// size_t.
void PlatformStart::PrepareProcess() {
  // Room for the heap to grow in, taken in one piece.
  engine::DesktopBackend::PrepareProcess(std::size_t{64} << 20);
}

void PlatformStart::AddSystem(engine::Backend& backend) {
  engine::DesktopBackend::AddSystem(backend);
}

bool PlatformStart::DisplayLikely() {
  return engine::DesktopBackend::DisplayLikely();
}

bool PlatformStart::PrepareDisplay(std::string& why) {
  return engine::DesktopBackend::PrepareDisplay(why);
}

bool PlatformStart::OpenWindow(const engine::WindowOptions& options, engine::Backend& backend) {
  return engine::DesktopBackend::OpenWindow(options, backend);
}

void PlatformStart::AddHeadlessDevices(engine::Backend& backend) {
  engine::HeadlessBackend::AddDevices(backend);
}

int PlatformStart::Finish(int rc) {
  // Nothing is left to end here, so the code goes back to the caller unchanged.
  return rc;
}

}  // namespace rr
