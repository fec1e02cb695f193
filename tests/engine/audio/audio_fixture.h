/*
 * Shared base for the audio tests: opens the audio system without a device and resets the world
 * around each test, so sources advance only as frames are run or the mixer is rendered by hand.
 * Log echo is global, so it is switched back on afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"

// An empty world on the null driver with a quiet log.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::AudioSystem::Open(nullptr);
    engine::World::Reset();
  }
  void TearDown() override {
    engine::AudioSystem::Close();
    engine::World::Reset();
    engine::Log::setEcho(true);
  }
  static void seconds(float s, float frame = 1.0f / 60.0f) {
    // Adding 0.5 rounds to the nearest frame: 0.3 s at 1/60 is 18 frames, where truncation could
    // lose one to float error.
    engine::MainLoop::RunFrames(static_cast<int>(s / frame + 0.5f), frame);
  }
  // A constant tone-free clip: every sample `value`, so mixed levels are easy to read.
  static engine::AudioClipPtr flat(float lengthSeconds, float value = 0.5f, int rate = 1000,
                                   int channels = 1) {
    // The cast comes before the channel count, so the buffer holds whole frames.
    std::vector<float> s(static_cast<size_t>(lengthSeconds * rate) * channels, value);
    return engine::AudioClip::Create("flat", std::move(s), channels, rate);
  }
  static engine::AudioSource* source(engine::AudioClipPtr clip) {
    auto* go = engine::GameObject::Create("speaker");
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};
