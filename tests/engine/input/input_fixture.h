/*
 * Gives input tests an empty world, a fixed screen size and a listener that appends pointer events
 * to events_, then puts the shared static settings back afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

// An empty world on the desktop platform, recording every pointer event.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    // Fixed so that positions have known results: y 100 from the top becomes 500.
    engine::Input::screenSize = {800.0f, 600.0f};
    listener_ = engine::Input::AddPointerListener(
        [this](const engine::PointerEvent& e) { events_.push_back(e); });
  }
  void TearDown() override {
    // The listener captures this, so it has to go before the fixture does.
    engine::Input::RemovePointerListener(listener_);
    engine::Application::platform = engine::RuntimePlatform::Desktop;
    engine::Input::CloseAccelerometer();
    engine::World::Reset();
    engine::Log::setEcho(true);
  }
  static void frames(int n, float dt = 0.05f) { engine::MainLoop::RunFrames(n, dt); }
  std::vector<engine::PointerEvent> events_;
  int listener_ = 0;
};
