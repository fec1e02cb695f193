/*
 * Advances the clocks and drives one frame of the World, its modules and the scene switch in a
 * fixed order. Time is accumulated in doubles and published as floats before any callback runs.
 * Pending starts are flushed before the fixed steps, after each one and again before Update, so
 * components added on the way are started first.
 */
#include "engine/core/main_loop.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine_module.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Clocks kept in double so long runs do not drift; Time exposes floats.
struct Clock {
  double time = 0, unscaled = 0, fixed = 0, sinceLoad = 0;
};
Clock& clock() {
  static Clock c;
  return c;
}
}  // namespace

void MainLoop::reset() {
  clock() = Clock{};
}

void MainLoop::Frame(float dt) {
  World& w = World::get();
  Clock& c = clock();
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  if (dt > maximumDeltaTime) dt = maximumDeltaTime;
  float scale = std::isfinite(Time::timeScale) && Time::timeScale > 0.0f ? Time::timeScale : 0.0f;
  // A zero written to the public float restarts the double behind it; otherwise the old total
  // would overwrite that zero below.
  if (Time::timeSinceLevelLoad == 0.0f) c.sinceLoad = 0;

  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  float scaled = dt * scale;
  c.unscaled += dt;
  c.time += scaled;
  c.sinceLoad += scaled;
  Time::unscaledTime = static_cast<float>(c.unscaled);
  Time::time = static_cast<float>(c.time);
  Time::timeSinceLevelLoad = static_cast<float>(c.sinceLoad);
  Time::deltaTime = scaled;

  w.forEachModule([&](EngineModule* m) { m->OnFrameBegin(); });
  MainThreadQueue::Drain();
  w.runPendingStarts();

  const double step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
  if (scale > 0.0f) {
    // With a step of 0.02 and frames of 1/60, the first frame runs no step (0.0167), the second
    // runs one (0.0333) and the third another (0.05). The small tolerance keeps rounding from
    // delaying a step that is just due.
    while (c.fixed + step <= c.time + 1e-7) {
      c.fixed += step;
      Time::fixedTime = static_cast<float>(c.fixed);
      Time::inFixedTimeStep = true;
      // Code in a fixed step reads the step length as deltaTime; the frame's own value is put back
      // afterwards.
      Time::deltaTime = static_cast<float>(step);
      w.runFixedUpdate();
      w.forEachModule([&](EngineModule* m) { m->OnFixedStep(static_cast<float>(step)); });
      Time::inFixedTimeStep = false;
      Time::deltaTime = scaled;
      w.runPendingStarts();
    }
  } else {
    c.fixed = c.time;  // no catch-up burst when time resumes
  }

  w.runPendingStarts();
  w.runUpdate();
  w.runScheduledCalls();
  w.runSequences();
  w.forEachModule([&](EngineModule* m) { m->OnAfterUpdate(); });
  w.runLateUpdate();
  w.forEachModule([&](EngineModule* m) { m->OnRender(); });

  w.runDeferredDestruction();
  SceneManager::updateAsyncLoads();
  if (SceneManager::switchPending()) {
    SceneManager::performPendingSwitch();
    c.sinceLoad = 0;
  }
  w.forEachModule([&](EngineModule* m) { m->OnFrameEnd(); });
}

void MainLoop::RunFrames(int frames, float frameTime) {
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) Frame(frameTime);
}

void MainLoop::RunSeconds(float gameSeconds, float frameTime) {
  float end = Time::time + gameSeconds;
  // Bounded, so a time scale of 0 cannot hang a headless run.
  int guard = static_cast<int>(gameSeconds / (frameTime > 0 ? frameTime : 1.0f / 60)) * 4 + 10;
  while (Time::time + 1e-6f < end && guard-- > 0 && !Application::quitRequested()) Frame(frameTime);
}

}  // namespace engine
