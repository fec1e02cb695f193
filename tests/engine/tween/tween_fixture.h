#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

// Every case starts from an empty world. Frames default to 1/8 s, which sums exactly in
// binary, so pass boundaries land on frames.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Log::setEcho(true);
  }
  static void frames(int n, float dt = 0.125f) { engine::MainLoop::RunFrames(n, dt); }
};

// Collects what a value animation reports.
template <class T>
struct Trace {
  std::vector<T> values;
  int completions = 0;
  auto update() {
    return [this](T v) { values.push_back(v); };
  }
  auto done() {
    return [this] { ++completions; };
  }
};
