#pragma once
#include <string>

#include "engine/render/shader_sources.h"

namespace engine {

// The OpenGL backend's shader programs, built from ShaderSources.
class GlShaders {
 public:
  using Program = ShaderSources::Program;
  using Dialect = ShaderSources::Dialect;
  // Compiles and links one program in the current context; 0, with the driver's
  // reason in error, when it refuses.
  static unsigned Build(Program p, Dialect d, std::string& error);
};

}  // namespace engine
