#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// A fresh world and preference store per test, sound on the null driver.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::AudioSystem::Open(nullptr);
    dir_ = FreshTestFolder("rr-hud");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    engine::AudioListener::volume = 1.0f;
  }
  void TearDown() override {
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::AudioListener::volume = 1.0f;
    engine::Time::timeScale = 1.0f;
    engine::Log::setEcho(true);
  }

  // A tone of the given length, enough for the null mixer to time.
  static engine::AudioClipPtr Tone(float seconds, const std::string& name = "tone") {
    int frames = static_cast<int>(seconds * 8000.0f);
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(frames), 0.1f), 1,
                                     8000);
  }

  std::filesystem::path dir_;
};

}  // namespace rr::testing
