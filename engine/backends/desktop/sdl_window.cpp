/*
 * Owns one SDL window with its OpenGL context and GL backend, and paces the frames shown in it.
 * Open builds the three in order and undoes them if a step fails, so once it has returned, a set
 * window_ means that the context and backend exist too. A frame passes through PollEvents, Draw
 * and Present, and Present sleeps if a frame limit applies, swaps the buffers and then times the
 * result. That limit comes from the maximum set by the game and, in automatic mode, from whether
 * vsync is seen to work.
 */
#include "engine/backends/desktop/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/backends/desktop/epoxy_library.h"
#include "engine/backends/desktop/sdl_input.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/backends/gl/gl_backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace engine {

SdlWindow& SdlWindow::get() {
  // Never destroyed: the window module may close it at exit.
  static SdlWindow& window = *new SdlWindow;
  return window;
}

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() = default;

bool SdlWindow::DisplayLikely() {
  // Looks only at the environment and loads nothing, so Open can still fail after this has
  // returned true.
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// Vsync as the settings ask, except under "no limit"; automatic mode watches it again.
void SdlWindow::applySwapInterval() {
  if (!context_) return;
  // The driver is asked for vsync only if the settings want it and maxFps_ is not negative; vsync_
  // then records whether it accepted. Acceptance does not prove that swaps wait, so the verdict
  // and its counters restart here and watchVsync measures again.
  vsync_ = vsyncAsked_ && maxFps_ >= 0 && sdl().GL_SetSwapInterval(1) == 0;
  if (!vsync_) sdl().GL_SetSwapInterval(0);
  vsyncVerdict_ = 0;
  watched_ = 0;
  watchedSeconds_ = 0;
}

void SdlWindow::refreshSize() {
  if (!window_) return;
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(window_, &w, &h);
  Screen::onSurfaceResized(w, h);
}

bool SdlWindow::Open(const WindowOptions& o) {
  if (window_) return true;
  // SDL would fall back to an invisible off-screen surface; without a display we run
  // on the null backend instead, unless a video driver is asked for by name.
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as not asking for a driver.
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
  // A display variable can be set with no working display behind it, and SDL may then start an
  // invisible driver, so the one it chose is checked too. From here on each failing return gives
  // the video subsystem back.
  const char* driver = sdl().GetCurrentVideoDriver();
  if (!asked && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Log::Warning("No display (only the ", driver,
                 " video driver): running with the null display backend");
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.glEs ? 0 : 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.glEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = sdl().CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, o.width), std::max(1, o.height), flags);
  if (!window_) {
    Log::Warning("No window (", sdl().GetError(), "): running with the null display backend");
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // This also makes the context current, which the version query, the shader setup and glGetString
  // below depend on.
  context_ = sdl().GL_CreateContext(window_);
  std::string error;
  // Each check below needs the one before it to have passed. Epoxy reports a version as major
  // times ten plus minor, so 3.3 is 33, and the is_desktop_gl comparison turns away a desktop
  // context when ES was asked for, and the reverse.
  const char* wanted = o.glEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (!context_) {
    error = std::string("no ") + wanted + " context (" + sdl().GetError() + ")";
  } else if (!EpoxyLibrary::Open(error)) {
    error = "cannot draw with OpenGL: " + error;
  } else if (epoxy().gl_version() < (o.glEs ? 30 : 33) || epoxy().is_desktop_gl() == o.glEs) {
    error =
        std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " is not " + wanted;
  } else {
    backend_ = std::make_unique<GlBackend>();
    std::string refused;
    auto dialect = o.glEs ? GlShaders::Dialect::Es300 : GlShaders::Dialect::Core330;
    if (!backend_->Init(dialect, refused)) error = "the GL driver refused our shaders: " + refused;
  }
  if (!error.empty()) {
    Log::Warning("No drawing: ", error, "; running with the null display backend");
    // The backend is released while the context it was set up in still exists, then the context,
    // then the window. With window_ null again, a later Open can try afresh.
    backend_.reset();
    if (context_) sdl().GL_DeleteContext(context_);
    sdl().DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  vsyncAsked_ = o.vsync;
  applySwapInterval();
  // Cleared so that the time since an earlier window is not counted as a frame.
  lastPresent_ = deadline_ = {};
  fullScreen_ = o.fullscreen;
  Screen::onFullScreenChanged(o.fullscreen);
  // SDL holds the screen saver off for every window; the game decides instead.
  setKeepAwake(Screen::keepAwake());
  refreshSize();
  Log::Info("Window ", Screen::width(), "x", Screen::height(), " with ",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void SdlWindow::Close() {
  if (!window_) return;
  // Same order as in a failed Open: the backend goes while its context still exists.
  backend_.reset();
  sdl().GL_DeleteContext(context_);
  sdl().DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PollEvents() {
  if (!window_) return true;
  bool keepGoing = true;
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop runs on after a quit request, so the rest of the queue is still handled before
        // false is returned.
        keepGoing = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          refreshSize();
        break;
      case SDL_KEYDOWN:
        // Without the repeat test, holding F3 or F11 would keep switching back and forth. Both
        // keys still reach SdlInput below.
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) Window::setShowFps(!Window::showFps());
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) setFullScreen(!fullScreen_);
        break;
      default:
        break;
    }
    SdlInput::Handle(e);
  }
  // The pump ends with the input module using the same size as Screen, whatever the resize events
  // left there.
  Input::screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return keepGoing;
}

void SdlWindow::Draw(const DrawList& list) {
  if (!backend_) return;
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(window_, &w, &h);
  backend_->Draw(list, w, h);
  drawnSincePresent_ = true;
}

float SdlWindow::displayRate() const {
  SDL_DisplayMode mode;
  if (!window_) return 60.0f;
  // If SDL cannot name the window's display, the first one is used; 60 stands in when no refresh
  // rate is known.
  int display = sdl().GetWindowDisplayIndex(window_);
  if (sdl().GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<float>(mode.refresh_rate);
  return 60.0f;
}

// Automatic mode asks for vsync and keeps timing the frames: drivers that accept the
// swap interval but do not wait for the display (software GL, some compositors) show up
// as frames far faster than the display's rate, perhaps only once loading is over.
void SdlWindow::watchVsync(std::chrono::steady_clock::time_point now) {
  // A verdict of -1 holds until applySwapInterval resets it. A verdict of 1 does not end the
  // watch, so a driver that stops waiting later is still noticed.
  if (vsyncVerdict_ < 0) return;
  if (!vsync_) {
    vsyncVerdict_ = -1;
    return;
  }
  constexpr int kWatch = 30;
  // The first frame after Open has no earlier one to be measured against.
  if (lastPresent_.time_since_epoch().count() == 0) return;
  watchedSeconds_ += std::chrono::duration<double>(now - lastPresent_).count();
  if (++watched_ < kWatch) return;
  double mean = watchedSeconds_ / kWatch;
  watched_ = 0;
  watchedSeconds_ = 0;
  // At 60 Hz the bar is 0.75 / 60, or 12.5 ms: a mean of 16.7 ms over 30 frames passes as vsync,
  // while 2 ms means that the swaps do not wait.
  if (mean > 0.75 / displayRate()) {
    vsyncVerdict_ = 1;
    return;
  }
  vsyncVerdict_ = -1;
  Log::Info("vsync is not honoured here: frames held to ", displayRate(), " per second");
}

float SdlWindow::frameLimit() {
  // A positive maximum applies as it is and a negative one means no limit. At 0, the automatic
  // mode, the display's rate becomes the limit only once the verdict is -1.
  if (maxFps_ > 0) return static_cast<float>(maxFps_);
  if (maxFps_ < 0 || vsyncVerdict_ >= 0) return 0.0f;
  return displayRate();
}

std::string SdlWindow::frameLimitText() {
  if (float limit = frameLimit(); limit > 0.0f)
    return "limit " + std::to_string(static_cast<int>(limit + 0.5f));
  if (maxFps_ == 0 && vsync_) return "vsync";
  return "no limit";
}

void SdlWindow::setMaxFps(int limit) {
  maxFps_ = limit;
  // Crossing between negative and other values changes whether vsync is requested at all. Without
  // a context only the number is kept, and Open applies it.
  applySwapInterval();
}

void SdlWindow::Present() {
  if (!window_) return;
  using clock = std::chrono::steady_clock;
  if (float limit = frameLimit(); limit > 0.0f) {
    // Even steps from one deadline to the next; a frame that ran late starts afresh.
    auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / limit));
    auto start = clock::now();
    // At a limit of 50 the period is 20 ms. After a deadline of 100 ms, a frame starting at 110
    // waits until 120; one starting at 130 does not wait but keeps 120 as its deadline, so the
    // rhythm holds; one starting at 150 is over a period late and sets the deadline to 150.
    deadline_ = deadline_ + period < start - period ? start : deadline_ + period;
    if (deadline_ > start) std::this_thread::sleep_until(deadline_);
  }
  sdl().GL_SwapWindow(window_);
  drawnSincePresent_ = false;
  ++fpsFrames_;
  // Taken after the swap, so any wait for the display is part of the frame time that watchVsync
  // sees.
  auto now = clock::now();
  if (maxFps_ == 0) watchVsync(now);
  lastPresent_ = now;
  float dt = std::chrono::duration<float>(now - fpsStart_).count();
  if (dt >= 0.5f) {
    // Frames are divided by the time that really passed: 33 frames in 0.55 s give 60.
    fps_ = fpsFrames_ / dt;
    fpsFrames_ = 0;
    fpsStart_ = now;
  }
}

bool SdlWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!window_) return false;
  // After a swap the back buffer holds nothing defined: draw the last frame again.
  if (!drawnSincePresent_) Renderer::instance().Redraw();
  // The size is in pixels and is filled in even if the read itself then fails.
  sdl().GL_GetDrawableSize(window_, &width, &height);
  return backend_ && backend_->ReadPixels(rgba, width, height);
}

void SdlWindow::setSize(int width, int height) {
  if (!window_) return;
  sdl().SetWindowSize(window_, std::max(1, width), std::max(1, height));
  refreshSize();
}

void SdlWindow::setFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  if (sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Full screen switch refused: ", sdl().GetError());
    return;
  }
  // Changed only once SDL has agreed, so after a refusal F11 still toggles from the real state.
  fullScreen_ = on;
  Screen::onFullScreenChanged(on);
  refreshSize();
}

void SdlWindow::setKeepAwake(bool on) {
  if (!window_) return;
  if (on)
    sdl().DisableScreenSaver();
  else
    sdl().EnableScreenSaver();
}

bool SdlWindow::keepAwake() {
  // Asks SDL for the current state instead of remembering the last request.
  return window_ && !sdl().IsScreenSaverEnabled();
}

void SdlWindow::setVSync(bool on) {
  vsyncAsked_ = on;
  applySwapInterval();
}

void SdlWindow::setTitle(const std::string& title) {
  if (window_) sdl().SetWindowTitle(window_, title.c_str());
}

}  // namespace engine
