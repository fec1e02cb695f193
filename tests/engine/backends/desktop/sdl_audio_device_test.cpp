/*
 * Opens the audio system on the SDL device under two drivers, one that SDL cannot find and its
 * disk driver, naming each through SDL_AUDIODRIVER just before Open and clearing it right after.
 * The first case checks that playback still ends, the second that the mixed samples reach the
 * output.
 */
#include "engine/backends/desktop/sdl_audio_device.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/audio/audio_fixture.h"

using namespace engine;

TEST_F(AudioTest, MissingSoundDeviceFallsBackWithOneLine) {
  std::vector<std::string> lines;
  int sink = Log::addSink([&](LogLevel l, const std::string& m) {
    if (l >= LogLevel::Warning) lines.push_back(m);
  });
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(AudioSystem::Open(&SdlAudioDevice::get()));
  unsetenv("SDL_AUDIODRIVER");
  Log::removeSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Sound"), std::string::npos);
  AudioSource* s = source(flat(0.2f));
  s->Play();
  seconds(0.3f);
  EXPECT_FALSE(s->isPlaying());  // the null driver took over
}

TEST_F(AudioTest, DeviceThreadMixesIntoARealSdlDriver) {
  // SDL's disk driver is a real device that writes what it plays to a file.
  auto file = std::filesystem::temp_directory_path() / ("rr_audio_" + std::to_string(getpid()));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  bool open = AudioSystem::Open(&SdlAudioDevice::get());
  unsetenv("SDL_AUDIODRIVER");
  if (!open) GTEST_SKIP() << "this SDL has no disk audio driver";
  AudioSource* s = source(flat(0.3f, 0.5f, 48000));
  s->Play();
  MainLoop::Frame(0.0f);
  // At most 400 sleeps of 5 ms, about 2 s, so a source that never finishes fails the check below
  // instead of hanging the test.
  for (int i = 0; i < 400 && s->isPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    MainLoop::Frame(0.0f);  // no time passes for the null driver: only the device plays it
  }
  EXPECT_FALSE(s->isPlaying());
  // Closed before the file is read, so that the driver is no longer writing to it.
  AudioSystem::Close();
  std::ifstream in(file, std::ios::binary);
  std::vector<float> written;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) written.push_back(v);
  std::filesystem::remove(file);
  // Only the peak is compared, so silence around the clip does not matter.
  float loudest = 0;
  for (float w : written) loudest = std::max(loudest, w);
  EXPECT_NEAR(loudest, 0.5f, 1e-3f);
}
