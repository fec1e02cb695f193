#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/display.h"

namespace engine {

struct DrawList;

// The window frames are shown in: the Display of the backend start-up chose. Without one
// (no display, no GL 3.3, --headless) nothing is drawn and the engine runs on the null
// display: the Renderer still builds its lists and Screen keeps its settable size.
//
// The app's loop per frame: PollEvents() (false: quit), MainLoop::Frame(dt) (the
// Renderer draws in it), then Present(). The desktop's F3 toggles the frame-rate display,
// F11 full screen.
class Window {
 public:
  // The display to show frames in, once it is open; null goes back to the null display.
  static void Use(Display* display) { display_ = display; }
  // Closes the display in use; the null display from then on.
  static void Close();
  static bool isOpen() { return display_ != nullptr; }

  // Pumps system events to the window and the input devices; false once the window was
  // asked to close.
  static bool PollEvents() { return !display_ || display_->PollEvents(); }
  static void Present() {
    if (display_) display_->Present();
  }

  // PNG of what the window shows (the last frame drawn), through stb_image_write.
  // False with a log line when no window is open or the file cannot be written.
  static bool SaveScreenshot(const std::filesystem::path& path);
  // RGBA rows from the bottom up, of the last frame drawn.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Drawable size in pixels (equals Screen's size while open).
  static int width();
  static int height();
  static void setSize(int width, int height);
  static void setFullScreen(bool on);
  static bool fullScreen();
  // Whether the desktop's screen saver and display sleep are held off.
  static void setKeepAwake(bool on);
  static bool keepAwake();
  static void setVSync(bool on);
  static void setTitle(const std::string& title);

  static bool showFps() { return showFps_; }
  static void setShowFps(bool on) { showFps_ = on; }
  // Frames per second over the last half second of presented frames.
  static float fps();

  // Frame limiter. 0: automatic (vsync where the driver honours it, else the display's
  // refresh rate); below 0: no limit; above 0: at most that many frames per second.
  // Present() waits out the rest of a frame that came too early.
  static void setMaxFps(int limit);
  // Frames per second Present() holds to now; 0 when it does not wait (vsync or no limit).
  static float frameLimit();
  // The limit as the frame-rate display shows it: "limit 60", "vsync", "no limit".
  static std::string frameLimitText();

  // Used by the Renderer.
  static void Draw(const DrawList& list) {
    if (display_) display_->Draw(list);
  }

 private:
  static inline Display* display_ = nullptr;
  static inline bool showFps_ = false;
};

}  // namespace engine
