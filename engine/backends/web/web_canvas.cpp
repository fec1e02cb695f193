#include "engine/backends/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/backends/gl/gl_backend.h"
#include "engine/backends/web/web_input.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";

// Waits for the browser's next animation frame and returns its time (ms). The page is
// the browser's again meanwhile: it composites what was drawn, runs its events, and the
// game's own callbacks (input, downloads) queue what they bring for the next frame.
// clang-format off
EM_ASYNC_JS(double, nextAnimationFrame, (), { return await Module.ringrider.nextFrame(); });

EM_JS(void, setDocumentTitle, (const char* title), { document.title = UTF8ToString(title); });

// Browsers allow full screen only while they handle the player's touch, click or key; a
// request from a frame waits for the next one.
EM_JS(void, requestFullScreen, (int on), { Module.ringrider.fullScreen(on !== 0); });

EM_JS(void, keepScreenAwake, (int on), { Module.ringrider.keepAwake(on !== 0); });

EM_JS(int, screenKeptAwake, (), { return Module.ringrider.awake() ? 1 : 0; });
// clang-format on

EM_BOOL onFullScreenChange(int, const EmscriptenFullscreenChangeEvent* e, void*) {
  Screen::onFullScreenChanged(e->isFullscreen);
  return EM_FALSE;
}
}  // namespace

WebCanvas& WebCanvas::get() {
  static WebCanvas& canvas = *new WebCanvas;
  return canvas;
}

WebCanvas::WebCanvas() = default;
WebCanvas::~WebCanvas() = default;

bool WebCanvas::Open(const WindowOptions& o) {
  if (context_) return true;
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.premultipliedAlpha = EM_FALSE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  a.failIfMajorPerformanceCaveat = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
  if (ctx <= 0) {
    Log::Warning("No drawing: this browser gives no WebGL 2 context; running with the null ",
                 "display backend");
    return false;
  }
  emscripten_webgl_make_context_current(ctx);
  backend_ = std::make_unique<GlBackend>();
  std::string refused;
  if (!backend_->Init(GlShaders::Dialect::Es300, refused)) {
    Log::Warning("No drawing: WebGL 2 refused our shaders: ", refused,
                 "; running with the null display backend");
    backend_.reset();
    emscripten_webgl_destroy_context(ctx);
    return false;
  }
  context_ = static_cast<int>(ctx);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           onFullScreenChange);
  EmscriptenFullscreenChangeEvent full;
  Screen::onFullScreenChanged(
      emscripten_get_fullscreen_status(&full) == EMSCRIPTEN_RESULT_SUCCESS && full.isFullscreen);
  setTitle(o.title);
  setKeepAwake(Screen::keepAwake());
  refreshSize();
  Log::Info("Canvas ", Screen::width(), "x", Screen::height(), " with WebGL 2");
  return true;
}

void WebCanvas::Close() {
  if (!context_) return;
  backend_.reset();
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  context_ = 0;
}

void WebCanvas::refreshSize() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    Screen::onSurfaceResized(w, h);
  }
  Input::screenSize = {static_cast<float>(w), static_cast<float>(h)};
}

bool WebCanvas::PollEvents() {
  if (!context_) return true;
  refreshSize();
  WebInput::get().PollPage();
  return true;
}

void WebCanvas::Draw(const DrawList& list) {
  if (!backend_) return;
  backend_->Draw(list, width_, height_);
  drawnSincePresent_ = true;
}

void WebCanvas::Present() {
  if (!context_) return;
  // Frames beyond the limit are skipped: the browser shows one per animation frame anyway.
  double now = nextAnimationFrame();
  if (maxFps_ > 0) {
    double period = 1000.0 / maxFps_;
    while (now - lastShown_ < period - 1.0) now = nextAnimationFrame();
  }
  lastShown_ = now;
  drawnSincePresent_ = false;
  ++fpsFrames_;
  auto t = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(t - fpsStart_).count();
  if (dt >= 0.5f) {
    fps_ = fpsFrames_ / dt;
    fpsFrames_ = 0;
    fpsStart_ = t;
  }
}

bool WebCanvas::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!backend_) return false;
  // Once the browser has shown a frame its buffer is gone: draw the last frame again.
  if (!drawnSincePresent_) Renderer::instance().Redraw();
  width = width_;
  height = height_;
  return backend_->ReadPixels(rgba, width, height);
}

void WebCanvas::setSize(int, int) {
  // The page fits the canvas to the browser's window; the game follows it.
}

void WebCanvas::setFullScreen(bool on) {
  if (context_) requestFullScreen(on ? 1 : 0);
}

void WebCanvas::setKeepAwake(bool on) {
  keepScreenAwake(on ? 1 : 0);
}

bool WebCanvas::keepAwake() {
  return screenKeptAwake() != 0;
}

void WebCanvas::setVSync(bool) {
  // Animation frames are the display's; there is no tearing to choose.
}

void WebCanvas::setTitle(const std::string& title) {
  setDocumentTitle(title.c_str());
}

void WebCanvas::setMaxFps(int limit) {
  maxFps_ = limit;
}

float WebCanvas::frameLimit() {
  return maxFps_ > 0 ? static_cast<float>(maxFps_) : 0.0f;
}

std::string WebCanvas::frameLimitText() {
  return maxFps_ > 0 ? "limit " + std::to_string(maxFps_) : "vsync";
}

}  // namespace engine
