// The shared GL drawing includes the GL headers: allowed.
#include <GLES3/gl3.h>
#include <epoxy/gl.h>
