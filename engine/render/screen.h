#pragma once

namespace engine {

// Size of the drawing surface in pixels. Screen coordinates everywhere in the engine
// (pointer positions, Camera::WorldToScreenPoint, RectTransform::screenRect) are
// pixels with the origin at the BOTTOM-LEFT corner and y growing upwards.
//
// With a window the size follows the window; headless it is a plain setting
// (1280x720 unless changed) so layouts and hit tests can be tried at any size.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // Resizes the window when one is open; headless it just changes the numbers.
  static void SetResolution(int width, int height, bool fullScreen);
  static void SetResolution(int width, int height) { SetResolution(width, height, fullScreen_); }
  static bool fullScreen() { return fullScreen_; }
  static void setFullScreen(bool on);
  // Keeps the display from dimming or sleeping while the game runs; off by default so a
  // game that never asks lets the desktop's power saving work as usual.
  static bool keepAwake() { return keepAwake_; }
  static void setKeepAwake(bool on);

  // Called by the window when the system resizes it; no window request is made.
  static void onSurfaceResized(int width, int height);
  static void onFullScreenChanged(bool on) { fullScreen_ = on; }
  static void reset();

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline bool fullScreen_ = false;
  static inline bool keepAwake_ = false;
};

}  // namespace engine
