#pragma once
// The GL calls the drawing code makes are the ones OpenGL 3.3 core and OpenGL ES 3.0 have
// in common. The desktop reaches them through libepoxy, the browser through emscripten's
// WebGL 2 bindings; this is the one place that knows which.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include "engine/backends/gl/epoxy_functions.h"
#endif
