// A module calling SDL itself instead of through its backend.
#include <SDL.h>

#include "engine/render/window.h"
