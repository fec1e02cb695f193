// One backend borrowing another's window: each stands on the engine alone.
#include "engine/backends/desktop/sdl_window.h"
