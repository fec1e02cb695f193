// Every benchmark program starts as a headless run of the game does: the desktop's folders
// and web transport, no window, no sound device, no input devices.
#include <benchmark/benchmark.h>

#include "engine/backends/desktop/desktop_backend.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/platform/backend.h"

int main(int argc, char** argv) {
  engine::Backend backend;
  engine::DesktopBackend::AddSystem(backend);
  engine::HeadlessBackend::AddDevices(backend);
  engine::Backend::Install(backend);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
