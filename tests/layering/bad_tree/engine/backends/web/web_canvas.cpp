// The browser backend wraps emscripten's HTML5 and WebGL calls and draws through the
// GL drawing the backends share: allowed.
#include <emscripten/html5.h>

#include "engine/backends/gl/gl_backend.h"
