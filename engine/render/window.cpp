/*
 * Forwards window calls to the display in use and answers for it when there is none: setters then
 * do nothing and queries give 0, false or "no limit". The display is not owned here; Use() sets
 * the pointer and Close() clears it. Values given to these setters without a display are not
 * stored, so set them after Use().
 */
#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/render/screen.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

// The pointer is cleared first, so a Window call made while the display closes already finds none,
// and a second Close() does nothing.
void Window::Close() {
  Display* d = display_;
  display_ = nullptr;
  if (d) d->Close();
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return display_ && display_->ReadPixels(rgba, width, height);
}

bool Window::SaveScreenshot(const std::filesystem::path& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    Log::Error("Screenshot ", path.string(), " not written: no window is drawing");
    return false;
  }
  // PNG rows run top-down.
  stbi_flip_vertically_on_write(1);
  // Pixels are packed four bytes each without padding, so the stride is w * 4: 2560 bytes for a
  // width of 640.
  bool ok = stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
  if (!ok) Log::Error("Screenshot ", path.string(), " cannot be written");
  return ok;
}

// Screen keeps a size even without a window, so the closed case is answered here.
int Window::width() {
  return isOpen() ? Screen::width() : 0;
}
int Window::height() {
  return isOpen() ? Screen::height() : 0;
}

void Window::setSize(int width, int height) {
  if (display_) display_->setSize(width, height);
}

void Window::setFullScreen(bool on) {
  if (display_) display_->setFullScreen(on);
}

bool Window::fullScreen() {
  return display_ && Screen::fullScreen();
}

void Window::setKeepAwake(bool on) {
  if (display_) display_->setKeepAwake(on);
}

bool Window::keepAwake() {
  return display_ && display_->keepAwake();
}

void Window::setVSync(bool on) {
  if (display_) display_->setVSync(on);
}

void Window::setTitle(const std::string& title) {
  if (display_) display_->setTitle(title);
}

float Window::fps() {
  return display_ ? display_->fps() : 0.0f;
}

void Window::setMaxFps(int limit) {
  if (display_) display_->setMaxFps(limit);
}

float Window::frameLimit() {
  return display_ ? display_->frameLimit() : 0.0f;
}

std::string Window::frameLimitText() {
  return display_ ? display_->frameLimitText() : "no limit";
}

}  // namespace engine
