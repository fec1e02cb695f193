#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio_fixture.h"
#include "engine/core/time.h"

using namespace engine;

TEST_F(AudioTest, PlaybackEndsAfterLengthOverPitchInTheNullDriver) {
  struct Case {
    float pitch, clipSeconds, stillPlayingAt, stoppedAt;
  };
  for (Case c : {Case{1.0f, 1.0f, 0.95f, 1.05f}, Case{2.0f, 1.0f, 0.45f, 0.55f},
                 Case{0.5f, 0.5f, 0.95f, 1.05f}}) {
    SCOPED_TRACE(c.pitch);
    World::Reset();
    AudioSource* s = source(flat(c.clipSeconds));
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    seconds(c.stillPlayingAt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), c.stillPlayingAt * c.pitch, 0.02f);
    seconds(c.stoppedAt - c.stillPlayingAt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
  }
}

TEST_F(AudioTest, SourcesPlayOnInRealTimeWhileTheGameIsFrozen) {
  AudioSource* music = source(flat(0.5f));
  music->loop = true;
  music->Play();
  Time::timeScale = 0.0f;
  seconds(2.0f);
  EXPECT_TRUE(music->isPlaying());  // looped four times
  EXPECT_NEAR(music->time(), 0.0f, 0.02f);
  AudioSource* jingle = source(flat(0.5f));
  jingle->Play();
  seconds(0.6f);
  EXPECT_FALSE(jingle->isPlaying());
}

TEST_F(AudioTest, PauseStopAndPlayControlTheVoice) {
  AudioSource* s = source(flat(1.0f));
  s->Play();
  seconds(0.3f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  seconds(2.0f);
  EXPECT_NEAR(s->time(), 0.3f, 0.02f);
  s->Play();  // resumes a paused source
  EXPECT_TRUE(s->isPlaying());
  seconds(0.5f);
  EXPECT_NEAR(s->time(), 0.8f, 0.02f);
  s->Play();  // restarts a playing one
  seconds(0.1f);
  EXPECT_NEAR(s->time(), 0.1f, 0.02f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);

  AudioListener::pause = true;  // holds every source in place
  s->Play();
  seconds(0.5f);
  EXPECT_NEAR(s->time(), 0.0f, 0.02f);
  EXPECT_TRUE(s->isPlaying());
  AudioListener::pause = false;
  seconds(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, TheObjectsStateGovernsItsSources) {
  AudioClipPtr clip = flat(1.0f);
  GameObject* go = GameObject::Create("bike");
  auto* idle = go->AddComponent<AudioSource>();
  idle->clip = clip;
  idle->loop = true;
  idle->Play();
  go->SetActive(false);
  EXPECT_FALSE(idle->isPlaying());
  idle->Play();  // an inactive source stays silent
  EXPECT_FALSE(idle->isPlaying());
  go->SetActive(true);  // play on awake starts it again
  EXPECT_TRUE(idle->isPlaying());

  idle->clip = flat(1.0f);  // a new clip ends the old playback
  EXPECT_FALSE(idle->isPlaying());
  idle->Play();
  seconds(0.1f);
  EXPECT_EQ(AudioSystem::get().mixer().voiceCountLocked(), 1u);
  Destroy(go);
  seconds(0.1f);
  EXPECT_EQ(AudioSystem::get().mixer().voiceCountLocked(), 0u);
}

TEST_F(AudioTest, OneShotsLayerOverTheMainClipAndCountAsPlaying) {
  AudioSource* s = source(flat(1.0f));
  s->PlayOneShot(flat(0.2f));
  s->PlayOneShot(flat(0.4f), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  seconds(0.3f);
  EXPECT_TRUE(s->isPlaying());
  seconds(0.2f);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(flat(0.4f));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MixerClampsEveryVolumeAndResamplesForPitch) {
  // Rates chosen so pitch 1 is one clip frame per output frame.
  AudioSource* loud = source(flat(1.0f, 0.25f));
  loud->volume = 7.0f;
  loud->Play();
  AudioListener::volume = 3.0f;
  MainLoop::Frame(0.0f);  // pushes the settings to the mixer
  std::vector<float> out(2 * 500);
  AudioSystem::get().mixer().render(out.data(), 500, 1000, 2);
  EXPECT_NEAR(out[2 * 499], 0.25f, 1e-4f);  // after the de-click ramp: clip level, not 21x
  EXPECT_NEAR(loud->time(), 0.5f, 1e-3f);

  loud->pitch = 2.0f;
  loud->volume = -1.0f;  // below zero is silence, not inversion
  MainLoop::Frame(0.0f);
  AudioSystem::get().mixer().render(out.data(), 500, 1000, 2);
  EXPECT_NEAR(out[2 * 10], 0.0f, 1e-4f);
  EXPECT_NEAR(out[2 * 499], 0.0f, 1e-6f);
  EXPECT_EQ(AudioSystem::get().mixer().voiceCountLocked(), 0u);  // 0.5 s of clip at pitch 2
}

TEST_F(AudioTest, LinearInterpolationBetweenSamplesAtHalfSpeed) {
  std::vector<float> ramp = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  AudioSource* s = source(AudioClip::Create("ramp", ramp, 1, 1000));
  s->pitch = 0.5f;
  s->Play();
  MainLoop::Frame(0.0f);
  std::vector<float> out(8);
  AudioSystem::get().mixer().render(out.data(), 8, 1000, 1);
  // The de-click ramp takes 5 frames at 1 kHz; the shape shows after it.
  EXPECT_NEAR(out[6], 0.6f, 1e-4f);
  EXPECT_NEAR(out[7], 0.7f, 1e-4f);
}

TEST_F(AudioTest, AMappedFilePlaysItsFloatsAndSilencesStrayValues) {
  char dir[] = "/tmp/rr_mapped_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::filesystem::path file = std::filesystem::path(dir) / "ramp.pcm";
  const float header[4] = {9, 9, 9, 9};
  const float ramp[] = {0.0f, 0.2f, NAN, 0.6f, 0.8f};
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(ramp), sizeof ramp);
  }
  EXPECT_FALSE(AudioClip::MapFile("long", file, sizeof header, 6, 1, 1000)) << "past the end";
  auto clip = AudioClip::MapFile("ramp", file, sizeof header, 5, 1, 1000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 5);
  EXPECT_FLOAT_EQ(clip->sample(1, 0), 0.2f);
  EXPECT_EQ(clip->sample(2, 0), 0.0f);
  AudioSource* s = source(clip);
  s->pitch = 0.5f;
  s->Play();
  MainLoop::Frame(0.0f);
  std::vector<float> out(8);
  AudioSystem::get().mixer().render(out.data(), 8, 1000, 1);
  EXPECT_NEAR(out[5], 0.3f, 1e-4f);  // halfway from the silenced value to 0.6
  EXPECT_NEAR(out[7], 0.7f, 1e-4f);
  std::filesystem::remove_all(dir);
}

// A deferred clip plays out its length on the null driver without being made, and is
// made once, before a device mixes it or when its samples are read.
TEST_F(AudioTest, ADeferredClipIsMadeOnlyWhenItsSamplesAreNeeded) {
  int made = 0;
  auto deferred = [&made] {
    // Shorter than promised, with a stray value: padded and silenced as it is made.
    return AudioClip::Deferred("deferred", 500, 1, 1000, [&made] {
      ++made;
      std::vector<float> s(400, 0.5f);
      s[1] = NAN;
      return s;
    });
  };
  AudioClipPtr clip = deferred();
  EXPECT_EQ(clip->samples(), 500);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  AudioSource* s = source(clip);
  s->Play();
  seconds(0.3f);
  EXPECT_TRUE(s->isPlaying());
  seconds(0.3f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(made, 0) << "nothing heard it";
  EXPECT_EQ(clip->data().size(), 500u);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->sample(1, 0), 0.0f);
  EXPECT_EQ(clip->sample(450, 0), 0.0f);
  EXPECT_FLOAT_EQ(clip->sample(2, 0), 0.5f);
  EXPECT_EQ(made, 1);

  // With a device mixing, a voice's clip is made as the voice starts, on this thread;
  // voices already playing when the device opens are made then.
  made = 0;
  AudioMixer& mixer = AudioSystem::get().mixer();
  auto before = std::make_shared<AudioVoice>();
  before->clip = deferred();
  auto after = std::make_shared<AudioVoice>();
  after->clip = deferred();
  std::lock_guard<std::mutex> lock(mixer.mutex());
  mixer.addLocked(before);
  EXPECT_EQ(made, 0);
  mixer.setDeviceLocked(true);
  EXPECT_EQ(made, 1);
  mixer.addLocked(after);
  EXPECT_EQ(made, 2);
  mixer.setDeviceLocked(false);
  mixer.clearLocked();
}
