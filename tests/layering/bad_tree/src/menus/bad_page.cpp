// A page naming a backend: only start-up may.
#include "engine/backends/desktop/sdl_window.h"
