#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/display.h"

struct SDL_Window;

namespace engine {

class GlBackend;

// The desktop's window: SDL2 with an OpenGL 3.3 core context, drawn by the GL backend.
// Its event pump feeds SdlInput; F3 toggles the frame-rate display, F11 full screen.
class SdlWindow final : public Display {
 public:
  static SdlWindow& get();

  // Whether a window could be opened here at all: a display to show it on, or a video
  // driver asked for by name (SDL would otherwise fall back to an invisible surface).
  static bool DisplayLikely();
  // False with one log line saying why; nothing is drawn then.
  bool Open(const WindowOptions& options);
  bool isOpen() const { return window_ != nullptr; }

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
  SdlWindow();
  ~SdlWindow() override;
  void applySwapInterval();
  void refreshSize();
  float displayRate() const;
  void watchVsync(std::chrono::steady_clock::time_point now);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlBackend> backend_;
  bool drawnSincePresent_ = false;
  bool fullScreen_ = false;
  // Frame-rate display: presented frames over the last half second.
  std::chrono::steady_clock::time_point fpsStart_ = std::chrono::steady_clock::now();
  int fpsFrames_ = 0;
  float fps_ = 0.0f;
  // Frame limiter.
  int maxFps_ = 0;
  bool vsyncAsked_ = false;  // by the settings
  bool vsync_ = false;       // asked of the driver (not with "no limit")
  int vsyncVerdict_ = 0;     // automatic mode: 0 not known yet, 1 honoured so far, -1 not
  int watched_ = 0;          // frames timed while watching
  double watchedSeconds_ = 0;
  std::chrono::steady_clock::time_point lastPresent_{}, deadline_{};
};

}  // namespace engine
