/*
 * Clears the engine's global state before and after each render test, and offers a helper that
 * advances the engine by one frame and returns the resulting draw list.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

// Every case starts from an empty world at 1280x720 with a quiet log.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Screen::reset();
  }
  void TearDown() override {
    // Restored here because a failed ASSERT leaves the test body early and would skip a restore
    // placed there.
    engine::Renderer::instance().buildWhenHeadless = true;
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }
  static const engine::DrawList& frame() {
    engine::MainLoop::Frame(1.0f / 60.0f);
    return engine::Renderer::instance().lastDrawList();
  }
};
