#pragma once
#include <memory>
#include <string>

#include "engine/backends/desktop/gl_shaders.h"

namespace engine {

struct DrawList;

// Executes draw lists with OpenGL 3.3 core or OpenGL ES 3.0 (the calls both have). Lives while the
// window's context does; only the SDL window makes one.
class GlBackend {
 public:
  GlBackend();
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // Compiles the shaders in the context's dialect; false (with the reason in error) if
  // the driver refuses.
  bool Init(GlShaders::Dialect dialect, std::string& error);
  void Draw(const DrawList& list, int framebufferWidth, int framebufferHeight);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
