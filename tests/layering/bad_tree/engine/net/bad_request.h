// The web module handing out pictures: a module that includes one above it.
#include "engine/render/texture.h"
