#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DrawList;

// What a window is asked to be when a backend opens one.
struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  // An OpenGL ES 3.0 context instead of desktop 3.3 core: what a browser offers
  // through WebGL 2, for checking the drawing path against it on the desktop.
  bool glEs = false;
  std::string title = "Ring Rider";
};

// Where frames are shown, as the backend in use does it: a desktop window with its GL
// context, a browser's canvas. The engine reaches it only through Window. It keeps Screen
// told of its size and full-screen state (Screen::onSurfaceResized, onFullScreenChanged).
class Display {
 public:
  virtual ~Display() = default;

  // Pumps the system's events to the window and the input devices; false once the player
  // asked to close the window.
  virtual bool PollEvents() = 0;
  // Draws a frame's list into the back buffer.
  virtual void Draw(const DrawList& list) = 0;
  // Shows what was drawn, keeping to the frame limit.
  virtual void Present() = 0;
  // RGBA rows from the bottom up, of the last frame drawn.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

  virtual void setSize(int width, int height) = 0;
  virtual void setFullScreen(bool on) = 0;
  // Whether the desktop's screen saver and display sleep are held off.
  virtual void setKeepAwake(bool on) = 0;
  virtual bool keepAwake() = 0;
  virtual void setVSync(bool on) = 0;
  virtual void setTitle(const std::string& title) = 0;

  // The frame limiter, as Window describes it.
  virtual void setMaxFps(int limit) = 0;
  virtual float frameLimit() = 0;
  virtual std::string frameLimitText() = 0;
  // Frames per second over the last half second of presented frames.
  virtual float fps() = 0;

  // Gives the window and its context back; no call comes after this but a new open.
  virtual void Close() = 0;
};

}  // namespace engine
