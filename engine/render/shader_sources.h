#pragma once
#include <string>

namespace engine {

// The GLSL of the drawing programs, one source each for desktop OpenGL 3.3 core and
// OpenGL ES 3.0 (what browsers offer through WebGL 2): only the version line and the
// default precision differ. Plain text, so it can be checked without our GL backend.
class ShaderSources {
 public:
  enum class Program { Lit, LitTextured, Sky, Particle, Ui, UiFlat };
  enum class Dialect { Core330, Es300 };
  static std::string Vertex(Program p, Dialect d);
  static std::string Fragment(Program p, Dialect d);
};

}  // namespace engine
