// Start-up names the backends: allowed.
#include "engine/backends/headless/headless_backend.h"
#include "src/scenes/menu_scene.h"
