#pragma once
#include <functional>

#include "app/options.h"

namespace rr {

// The running program: settings, player data, engine modules, the window (or the
// null display), and the frame loop that the normal run, the autopilot and the
// script driver share.
class GameApp {
 public:
  // First thing in main, before anything else: what the platform does for the process.
  static void PrepareProcess();
  // The end of main: returns the exit code to return (where the platform still needs it).
  static int Finish(int rc);
  // The storage folders and the web of the system the program runs on, before anything
  // reads a file; Setup does it first.
  static void ChooseSystem();
  // Returns an exit code other than 0 when set-up failed.
  static int Setup(const Options& opt);
  static void Shutdown();

  static bool windowed();
  // One frame: window events, engine frame, present. Headless frames take the fixed
  // frame time; windowed ones the real elapsed time unless --frame-rate fixes it. False once the
  // player closed the window or the game quit.
  static bool Frame();
  // The frame time every frame takes: 1/N s with --frame-rate N, else 1/60 s headless;
  // 0 when a window runs on the real elapsed time.
  static float fixedFrameTime();
  // From the next frame on, frames of 1/fps s as --frame-rate gives them.
  static void SetFrameRate(float fps);
  // Frames until `done` says so or the game ends; false when the game ended first.
  static bool RunUntil(const std::function<bool()>& done);
  static const Options& options();
};

}  // namespace rr
