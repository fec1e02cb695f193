#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/display.h"

namespace engine {

class GlBackend;

// The page's canvas with a WebGL 2 context, drawn by the GL backend. Present hands the
// frame to the browser and waits for its next animation frame, which is the display's
// vsync; the game's loop goes on from there. The canvas's size is the page's to choose
// (it keeps the game's aspect); every frame the game follows it.
class WebCanvas final : public Display {
 public:
  static WebCanvas& get();

  // False with one log line saying why (no WebGL 2, shaders refused).
  bool Open(const WindowOptions& options);

  bool PollEvents() override;
  void Draw(const DrawList& list) override;
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void setSize(int width, int height) override;
  void setFullScreen(bool on) override;
  void setKeepAwake(bool on) override;
  bool keepAwake() override;
  void setVSync(bool on) override;
  void setTitle(const std::string& title) override;
  void setMaxFps(int limit) override;
  float frameLimit() override;
  std::string frameLimitText() override;
  float fps() override { return fps_; }
  void Close() override;

 private:
  WebCanvas();
  ~WebCanvas() override;
  void refreshSize();

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<GlBackend> backend_;
  int width_ = 0, height_ = 0;
  bool drawnSincePresent_ = false;
  int maxFps_ = 0;
  double lastShown_ = 0;  // ms, the page's clock
  std::chrono::steady_clock::time_point fpsStart_ = std::chrono::steady_clock::now();
  int fpsFrames_ = 0;
  float fps_ = 0.0f;
};

}  // namespace engine
