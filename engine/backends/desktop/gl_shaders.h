#pragma once
#include <string>

namespace engine {

// The OpenGL backend's shader programs: their GLSL sources and how they are built.
class GlShaders {
 public:
  enum class Program { Lit, LitTextured, Sky, Particle, Ui, UiFlat };
  // Compiles and links one program in the current context; 0, with the driver's
  // reason in error, when it refuses.
  static unsigned Build(Program p, std::string& error);
};

}  // namespace engine
