#include <cstdlib>

#include "app/platform_start.h"
#include "engine/backends/web/web_backend.h"
#include "engine/core/application.h"

namespace rr {

void PlatformStart::PrepareProcess() {
  // The module's memory is sized when it is built and grows as needed.
}

void PlatformStart::AddSystem(engine::Backend& backend) {
  engine::WebBackend::AddSystem(backend);
  engine::Application::siteUrl = engine::WebBackend::SiteUrl();
}

bool PlatformStart::DisplayLikely() {
  return true;  // the page always has its canvas
}

bool PlatformStart::PrepareDisplay(std::string&) {
  return true;
}

bool PlatformStart::OpenWindow(const engine::WindowOptions& options, engine::Backend& backend) {
  return engine::WebBackend::OpenCanvas(options, backend);
}

void PlatformStart::AddHeadlessDevices(engine::Backend& backend) {
  engine::WebBackend::AddHeadlessDevices(backend);
}

int PlatformStart::Finish(int rc) {
  // The browser has resumed main after its frames: returning from it no longer reaches the
  // runtime, so the run ends here, and the page learns the exit code.
  std::exit(rc);
}

}  // namespace rr
