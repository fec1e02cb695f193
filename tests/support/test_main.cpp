// Every test program starts as a headless run of the game does: the desktop's folders and
// web transport, no window, no sound device, no input devices.
#include <gtest/gtest.h>

#include "engine/backends/desktop/desktop_backend.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/platform/backend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Backend backend;
  engine::DesktopBackend::AddSystem(backend);
  engine::HeadlessBackend::AddDevices(backend);
  engine::Backend::Install(backend);
  return RUN_ALL_TESTS();
}
