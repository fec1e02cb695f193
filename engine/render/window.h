#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

struct DrawList;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  std::string title = "Ring Rider";
};

// The desktop window: SDL2 with an OpenGL 3.3 core context. Without it (no display,
// no GL 3.3, --headless) nothing is drawn and the engine runs on the null display:
// the Renderer still builds its lists and Screen keeps its settable size.
//
// The app's loop per frame: PollEvents() (false: quit), MainLoop::Frame(dt) (the
// Renderer draws in it), then Present(). F3 toggles the frame-rate display, F11 full
// screen.
class Window {
 public:
  // False with one log line saying why; everything then stays on the null backend.
  static bool Open(const WindowOptions& options = {});
  static void Close();
  static bool isOpen();

  // Pumps system events to the listeners; false once the window was asked to close.
  static bool PollEvents();
  static void Present();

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

  using EventListener = std::function<void(const SDL_Event&)>;
  static int AddEventListener(EventListener listener);
  static void RemoveEventListener(int id);

  static bool showFps();
  static void setShowFps(bool on);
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
  static void Draw(const DrawList& list);
};

}  // namespace engine
