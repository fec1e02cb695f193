#pragma once
#include <string>

namespace engine {

// The OpenGL backend's shader programs: their GLSL sources and how they are built.
class GlShaders {
 public:
  enum class Program { Lit, LitTextured, Sky, Particle, Ui, UiFlat };
  // The shading language of the context: desktop OpenGL 3.3 core, or OpenGL ES 3.0
  // as browsers offer it through WebGL 2.
  enum class Dialect { Core330, Es300 };
  // Compiles and links one program in the current context; 0, with the driver's
  // reason in error, when it refuses.
  static unsigned Build(Program p, Dialect d, std::string& error);
};

}  // namespace engine
