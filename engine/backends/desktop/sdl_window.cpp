#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "engine/backends/desktop/gl_backend.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlBackend> backend;
  std::map<int, Window::EventListener> listeners;
  int nextListener = 1;
  bool showFps = false;
  bool drawnSincepresent = false;
  bool fullScreen = false;
  // Frame-rate display: presented frames over the last half second.
  std::chrono::steady_clock::time_point fpsStart = std::chrono::steady_clock::now();
  int fpsFrames = 0;
  float fps = 0.0f;
  // Frame limiter.
  int maxFps = 0;
  bool vsyncAsked = false;  // by the settings
  bool vsync = false;       // asked of the driver (not with "no limit")
  int vsyncVerdict = 0;     // automatic mode: 0 not known yet, 1 honoured so far, -1 not
  int watched = 0;          // frames timed while watching
  double watchedSeconds = 0;
  std::chrono::steady_clock::time_point lastPresent{}, deadline{};
};

WindowState& st() {
  static WindowState s;
  return s;
}

// Vsync as the settings ask, except under "no limit"; automatic mode watches it again.
void applySwapInterval() {
  WindowState& s = st();
  if (!s.context) return;
  s.vsync = s.vsyncAsked && s.maxFps >= 0 && sdl().GL_SetSwapInterval(1) == 0;
  if (!s.vsync) sdl().GL_SetSwapInterval(0);
  s.vsyncVerdict = 0;
  s.watched = 0;
  s.watchedSeconds = 0;
}

void refreshSize() {
  WindowState& s = st();
  if (!s.window) return;
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(s.window, &w, &h);
  Screen::onSurfaceResized(w, h);
}

}  // namespace

bool Window::Open(const WindowOptions& o) {
  WindowState& s = st();
  if (s.window) return true;
  // SDL would fall back to an invisible off-screen surface; without a display we run
  // on the null backend instead, unless a video driver is asked for by name.
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  bool asked = forced && *forced;
  if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    Log::Warning("No display (DISPLAY is not set): running with the null display backend");
    return false;
  }
  std::string why;
  if (!SdlLibrary::Open(why)) {
    Log::Error("No window: ", why);
    return false;
  }
  if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning("No display (", sdl().GetError(), "): running with the null display backend");
    return false;
  }
  const char* driver = sdl().GetCurrentVideoDriver();
  if (!asked && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Log::Warning("No display (only the ", driver,
                 " video driver): running with the null display backend");
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = sdl().CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, o.width), std::max(1, o.height), flags);
  if (!s.window) {
    Log::Warning("No window (", sdl().GetError(), "): running with the null display backend");
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s.context = sdl().GL_CreateContext(s.window);
  std::string error;
  if (!s.context) {
    error = std::string("no OpenGL 3.3 core context (") + sdl().GetError() + ")";
  } else if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + " is older than 3.3";
  } else {
    s.backend = std::make_unique<GlBackend>();
    std::string why;
    if (!s.backend->Init(why)) error = "the GL driver refused our shaders: " + why;
  }
  if (!error.empty()) {
    Log::Warning("No drawing: ", error, "; running with the null display backend");
    s.backend.reset();
    if (s.context) sdl().GL_DeleteContext(s.context);
    sdl().DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s.vsyncAsked = o.vsync;
  applySwapInterval();
  s.lastPresent = s.deadline = {};
  s.fullScreen = o.fullscreen;
  Screen::onFullScreenChanged(o.fullscreen);
  // SDL holds the screen saver off for every window; the game decides instead.
  setKeepAwake(Screen::keepAwake());
  refreshSize();
  Log::Info("Window ", Screen::width(), "x", Screen::height(), " with ",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void Window::Close() {
  WindowState& s = st();
  if (!s.window) return;
  s.backend.reset();
  sdl().GL_DeleteContext(s.context);
  sdl().DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOpen() {
  return st().window != nullptr;
}

bool Window::PollEvents() {
  WindowState& s = st();
  if (!s.window) return true;
  bool keepGoing = true;
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        keepGoing = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          refreshSize();
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) s.showFps = !s.showFps;
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) setFullScreen(!s.fullScreen);
        break;
      default:
        break;
    }
    // Copy, so a listener may add or remove listeners.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(e);
  }
  return keepGoing;
}

void Window::Draw(const DrawList& list) {
  WindowState& s = st();
  if (!s.backend) return;
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(s.window, &w, &h);
  s.backend->Draw(list, w, h);
  s.drawnSincepresent = true;
}

namespace {

float displayRate() {
  WindowState& s = st();
  SDL_DisplayMode mode;
  if (!s.window) return 60.0f;
  int display = sdl().GetWindowDisplayIndex(s.window);
  if (sdl().GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<float>(mode.refresh_rate);
  return 60.0f;
}

// Automatic mode asks for vsync and keeps timing the frames: drivers that accept the
// swap interval but do not wait for the display (software GL, some compositors) show up
// as frames far faster than the display's rate, perhaps only once loading is over.
void watchVsync(std::chrono::steady_clock::time_point now) {
  WindowState& s = st();
  if (s.vsyncVerdict < 0) return;
  if (!s.vsync) {
    s.vsyncVerdict = -1;
    return;
  }
  constexpr int kWatch = 30;
  if (s.lastPresent.time_since_epoch().count() == 0) return;
  s.watchedSeconds += std::chrono::duration<double>(now - s.lastPresent).count();
  if (++s.watched < kWatch) return;
  double mean = s.watchedSeconds / kWatch;
  s.watched = 0;
  s.watchedSeconds = 0;
  if (mean > 0.75 / displayRate()) {
    s.vsyncVerdict = 1;
    return;
  }
  s.vsyncVerdict = -1;
  Log::Info("vsync is not honoured here: frames held to ", displayRate(), " per second");
}

}  // namespace

float Window::frameLimit() {
  WindowState& s = st();
  if (s.maxFps > 0) return static_cast<float>(s.maxFps);
  if (s.maxFps < 0 || s.vsyncVerdict >= 0) return 0.0f;
  return displayRate();
}

std::string Window::frameLimitText() {
  WindowState& s = st();
  if (float limit = frameLimit(); limit > 0.0f)
    return "limit " + std::to_string(static_cast<int>(limit + 0.5f));
  if (s.maxFps == 0 && s.vsync) return "vsync";
  return "no limit";
}

void Window::setMaxFps(int limit) {
  st().maxFps = limit;
  applySwapInterval();
}

void Window::Present() {
  WindowState& s = st();
  if (!s.window) return;
  using clock = std::chrono::steady_clock;
  if (float limit = frameLimit(); limit > 0.0f) {
    // Even steps from one deadline to the next; a frame that ran late starts afresh.
    auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / limit));
    auto start = clock::now();
    s.deadline = s.deadline + period < start - period ? start : s.deadline + period;
    if (s.deadline > start) std::this_thread::sleep_until(s.deadline);
  }
  sdl().GL_SwapWindow(s.window);
  s.drawnSincepresent = false;
  ++s.fpsFrames;
  auto now = clock::now();
  if (s.maxFps == 0) watchVsync(now);
  s.lastPresent = now;
  float dt = std::chrono::duration<float>(now - s.fpsStart).count();
  if (dt >= 0.5f) {
    s.fps = s.fpsFrames / dt;
    s.fpsFrames = 0;
    s.fpsStart = now;
  }
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  WindowState& s = st();
  if (!s.window) return false;
  // After a swap the back buffer holds nothing defined: draw the last frame again.
  if (!s.drawnSincepresent) Renderer::instance().Redraw();
  sdl().GL_GetDrawableSize(s.window, &width, &height);
  if (width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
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
  bool ok = stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
  if (!ok) Log::Error("Screenshot ", path.string(), " cannot be written");
  return ok;
}

int Window::width() {
  return isOpen() ? Screen::width() : 0;
}
int Window::height() {
  return isOpen() ? Screen::height() : 0;
}

void Window::setSize(int width, int height) {
  WindowState& s = st();
  if (!s.window) return;
  sdl().SetWindowSize(s.window, std::max(1, width), std::max(1, height));
  refreshSize();
}

void Window::setFullScreen(bool on) {
  WindowState& s = st();
  if (!s.window || on == s.fullScreen) return;
  if (sdl().SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Full screen switch refused: ", sdl().GetError());
    return;
  }
  s.fullScreen = on;
  Screen::onFullScreenChanged(on);
  refreshSize();
}

bool Window::fullScreen() {
  return st().fullScreen;
}

void Window::setKeepAwake(bool on) {
  if (!st().window) return;
  if (on)
    sdl().DisableScreenSaver();
  else
    sdl().EnableScreenSaver();
}

bool Window::keepAwake() {
  return st().window && !sdl().IsScreenSaverEnabled();
}

void Window::setVSync(bool on) {
  st().vsyncAsked = on;
  applySwapInterval();
}

void Window::setTitle(const std::string& title) {
  if (isOpen()) sdl().SetWindowTitle(st().window, title.c_str());
}

int Window::AddEventListener(EventListener listener) {
  WindowState& s = st();
  int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Window::RemoveEventListener(int id) {
  st().listeners.erase(id);
}

bool Window::showFps() {
  return st().showFps;
}
void Window::setShowFps(bool on) {
  st().showFps = on;
}
float Window::fps() {
  return st().fps;
}

}  // namespace engine
