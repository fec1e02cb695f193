/*
 * Holds the surface size and display flags for code that has no window of its own: an open window
 * receives the requests and reports back through onSurfaceResized and onFullScreenChanged,
 * otherwise the values are stored here directly.
 */
#include "engine/render/screen.h"

#include "engine/render/window.h"

namespace engine {

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (Window::isOpen()) {
    Window::setSize(width, height);
    Window::setFullScreen(fullScreen);
    return;
  }
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

void Screen::setFullScreen(bool on) {
  if (Window::isOpen())
    Window::setFullScreen(on);
  else
    fullScreen_ = on;
}

void Screen::setKeepAwake(bool on) {
  keepAwake_ = on;
  if (Window::isOpen()) Window::setKeepAwake(on);
}

void Screen::onSurfaceResized(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
}

void Screen::reset() {
  width_ = 1280;
  height_ = 720;
  fullScreen_ = false;
  // Uses the setter so that an open window also drops its hold on the screen saver.
  setKeepAwake(false);
}

}  // namespace engine
