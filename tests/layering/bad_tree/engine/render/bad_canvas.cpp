// A module asking the browser for its canvas itself instead of through its backend.
#include <emscripten/html5.h>
