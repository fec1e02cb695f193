/*
 * Drives value animations through the main loop frame by frame and compares what their callbacks
 * recorded in a Trace with the expected values and completions. Starting an animation delivers
 * nothing by itself; values arrive only as frames run. The animations have no owner object, so
 * they last until they finish, are cancelled or the world is reset. Their callbacks point into
 * local Trace objects, which must outlive every frame that can still call them.
 */
#include <cmath>

#include "engine/tween/easing.h"
#include "tween_fixture.h"

using namespace engine;

TEST_F(TweenTest, EveryCurveDeliversItsExactEndValueOnceAtCompletion) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(Easing::Name(e));
    Trace<float> f;
    Trace<Color> c;
    // odd numbers and an odd frame time, so nothing comes out exact by luck
    Tween::Value(nullptr, 0.1f, 0.7f, 0.45f)
        .setEase(e)
        .setOnUpdate(f.update())
        .setOnComplete(f.done());
    Tween::Value(nullptr, Color(0.3f, 0.1f, 0.9f, 0.0f), Color(0.7f, 0.2f, 0.1f, 0.6f), 0.45f)
        .setEase(e)
        .setOnUpdate(c.update())
        .setOnComplete(c.done());
    // Runs 13 frames past the end, so a late update or a second completion would show up in the
    // counts.
    frames(40, 1.0f / 60.0f);
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(c.completions, 1);
    ASSERT_EQ(f.values.size(), 27u);  // 0.45 s at 60 frames a second, the last one exact
    // Compared exactly, since interpolating 0.1 + (0.7 - 0.1) * 1 in floats may miss 0.7 by a
    // rounding step. Punch ends on its start value.
    EXPECT_EQ(f.values.back(), e == Ease::Punch ? 0.1f : 0.7f);
    EXPECT_EQ(c.values.back(),
              e == Ease::Punch ? Color(0.3f, 0.1f, 0.9f, 0.0f) : Color(0.7f, 0.2f, 0.1f, 0.6f));
    EXPECT_EQ(Tween::Count(), 0);
  }
}

TEST_F(TweenTest, LoopAndPingPongTimingAtFixedFrames) {
  struct Case {
    const char* name;
    LoopMode mode;
    // Zero and negative counts both mean forever. A ping-pong counts round trips, so 1 takes 8
    // frames here, as long as a plain loop of 2. LoopMode::None ignores the count.
    int count;
    Ease ease;
    // The first frame already reports progress, 0.125 / 0.5 = 0.25. A frame landing on a pass
    // boundary reports the end of that pass, not the start of the next: a loop shows 1 and then
    // 0.25, without a 0 between them.
    std::vector<float> want;  // one value per frame of 1/8 s, duration 1/2 s
    int completedAfter;       // frames; 0 = never
  } cases[] = {
      {"loop forever",
       LoopMode::Loop,
       -1,
       Ease::Linear,
       {.25f, .5f, .75f, 1, .25f, .5f, .75f, 1, .25f, .5f},
       0},
      {"ping-pong forever",
       LoopMode::PingPong,
       0,
       Ease::Linear,
       {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f, .5f},
       0},
      {"loop twice", LoopMode::Loop, 2, Ease::Linear, {.25f, .5f, .75f, 1, .25f, .5f, .75f, 1}, 8},
      {"one there-and-back",
       LoopMode::PingPong,
       1,
       Ease::Linear,
       {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0},
       8},
      // the way back retraces the curve instead of easing in the other direction
      {"ping-pong retraces the curve",
       LoopMode::PingPong,
       1,
       Ease::InQuad,
       {.0625f, .25f, .5625f, 1, .5625f, .25f, .0625f, 0},
       8},
      {"no loop", LoopMode::None, 5, Ease::Linear, {.25f, .5f, .75f, 1}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before any frame runs: an endless case leaves its animation behind, with callbacks
    // into the previous iteration's Trace, which is gone by now.
    World::Reset();
    Trace<float> t;
    auto h = Tween::Value(nullptr, 0.0f, 1.0f, 0.5f)
                 .setEase(c.ease)
                 .setLoop(c.mode, c.count)
                 .setOnUpdate(t.update())
                 .setOnComplete(t.done());
    for (size_t f = 0; f < c.want.size(); ++f) {
      frames(1);
      // Exactly one update per frame; stopping here also keeps the index below in range.
      ASSERT_EQ(t.values.size(), f + 1);
      EXPECT_FLOAT_EQ(t.values[f], c.want[f]) << "frame " << f + 1;
      bool over = c.completedAfter && static_cast<int>(f + 1) >= c.completedAfter;
      // Completion comes in the same frame as the last value, not one later.
      EXPECT_EQ(t.completions, over ? 1 : 0) << "frame " << f + 1;
      EXPECT_EQ(h.running(), !over);
    }
    frames(20);
    EXPECT_EQ(t.completions, c.completedAfter ? 1 : 0);
    // Endless cases keep adding values during the extra frames, so only finished ones have a fixed
    // total.
    if (c.completedAfter) {
      EXPECT_EQ(t.values.size(), c.want.size());
    }
  }
}

// Zero, negative and NaN durations all behave as instant: one update with the end value once the
// delay is over.
TEST_F(TweenTest, DelayMakesNoUpdatesAndZeroDurationAppliesTheEndOnce) {
  struct Case {
    float duration;
    LoopMode loop;
  } cases[] = {{0.0f, LoopMode::None},
               {-1.0f, LoopMode::None},
               {0.0f, LoopMode::PingPong},
               {NAN, LoopMode::Loop},
               {0.5f, LoopMode::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    World::Reset();
    Trace<Vector2> t;
    Tween::Value(nullptr, Vector2(1, 2), Vector2(3, 4), c.duration)
        .setDelay(0.5f)
        .setLoop(c.loop)
        .setOnUpdate(t.update())
        .setOnComplete(t.done());
    frames(3);
    EXPECT_TRUE(t.values.empty());  // still waiting
    frames(1);                      // the delay ends exactly on this frame
    ASSERT_EQ(t.values.size(), 1u);
    frames(10);
    EXPECT_EQ(t.values.back(), Vector2(3, 4));
    EXPECT_EQ(t.completions, c.loop == LoopMode::None ? 1 : 0);  // loops never complete
    // An instant loop is removed as well, though it never reports completion; otherwise it would
    // stay alive without ever advancing.
    EXPECT_EQ(Tween::Count(), 0);
    // NaN fails this comparison and so lands with the instant durations.
    if (c.duration > 0) {
      EXPECT_EQ(t.values.front(), Vector2(1, 2));  // the delay ended with no time left over
    } else {
      EXPECT_EQ(t.values.size(), 1u);
    }
  }
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledAnimationsOnly) {
  Trace<float> scaled, unscaled;
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).setOnUpdate(scaled.update());
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f)
      .setIgnoreTimeScale()
      .setOnUpdate(unscaled.update())
      .setOnComplete(unscaled.done());
  frames(2);
  Time::timeScale = 0.0f;
  // Together with the two frames before, this makes 8 * 0.125 = 1 s, just enough for the unscaled
  // animation to finish.
  frames(6);
  EXPECT_EQ(scaled.values, (std::vector<float>{.125f, .25f}));  // stands still, no calls
  EXPECT_EQ(unscaled.completions, 1);
  EXPECT_EQ(unscaled.values.back(), 1.0f);
  Time::timeScale = 0.5f;
  frames(2);
  // Continues from 0.25 at half speed: 0.25 + 2 * 0.125 * 0.5 = 0.375.
  EXPECT_FLOAT_EQ(scaled.values.back(), 0.375f);
}

TEST_F(TweenTest, CallbacksMayStartAndStopAnimations) {
  // a chain: each completion starts the next step; a step cancels a side animation
  Trace<float> side;
  auto sideHandle = Tween::Value(nullptr, 0.0f, 1.0f, 10.0f).setOnUpdate(side.update());
  std::vector<int> steps;
  // A std::function, because the lambda has to call itself by name. The completion copies n, since
  // the parameter is gone by the time it runs, but refers to next, which must outlive the chain.
  std::function<void(int)> next = [&](int n) {
    steps.push_back(n);
    if (n == 3) sideHandle.cancel();
    if (n < 5) Tween::Value(nullptr, 0.0f, 1.0f, 0.0f).setOnComplete([&, n] { next(n + 1); });
  };
  next(1);
  frames(2);
  // The direct call records 1, then each frame finishes one zero-length animation and records one
  // more step.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));  // a new animation waits for the next frame
  size_t seen = side.values.size();
  frames(5);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  // Step 3 cancelled the side animation, so the later frames must not have added to it.
  EXPECT_EQ(side.values.size(), seen);
  EXPECT_FALSE(Tween::IsTweening());

  // an update that replaces its own callback and cancels itself
  int calls = 0;
  ValueTween<float> self = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);
  // The first update adds 1 and swaps the callback while it is still running; the second adds 100
  // and cancels. A total of 101 after five frames proves each ran once.
  self.setOnUpdate([&](float) {
    ++calls;
    self.setOnUpdate([&](float) {
      calls += 100;
      self.cancel();
    });
  });
  frames(5);
  EXPECT_EQ(calls, 101);
  EXPECT_EQ(Tween::Count(), 0);
}
