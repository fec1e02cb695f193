#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gl/gl_shaders.h"

namespace engine {

struct DrawList;

// Executes draw lists with OpenGL 3.3 core or OpenGL ES 3.0 (the calls both have). Lives while
// the context of the display that made it does (the SDL window, the browser's canvas).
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
  // RGBA rows from the bottom up of what the back buffer holds now, alpha made opaque.
  bool ReadPixels(std::vector<uint8_t>& rgba, int width, int height);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
