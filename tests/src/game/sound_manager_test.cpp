/*
 * Checks that the sound manager starts and stops the right sources, copes with missing ones and
 * remains a single instance across scene loads. Make() builds a manager whose seven sources each
 * hold a short tone; the tests call its play operations and look at isPlaying() and time() while
 * the main loop moves playback on. Sources() lists the sources in a fixed order that the table of
 * operations in the first test has to match entry by entry.
 */
#include "src/game/sound_manager.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "tests/src/game/hud_fixture.h"

using namespace engine;
using namespace rr;

namespace {

class SoundManagerTest : public rr::testing::HudTest {
 protected:
  // A manager with its seven sources on children of one root, each with a clip.
  SoundManager* Make(const std::string& name = "SoundManager", float clipSeconds = 1.0f) {
    GameObject* root = GameObject::Create(name);
    auto* sm = root->AddComponent<SoundManager>();
    // Pointers to the manager's own Ref members, so the loop below can fill each one in place.
    std::array<Ref<AudioSource>*, 7> slots{
        &sm->LF_audioSource, &sm->LC_audioSource,     &sm->Btn_audioSource,  &sm->Menu_audioSource,
        &sm->CP_audioSource, &sm->InGame_audioSource, &sm->Timer_audioSource};
    for (auto* slot : slots) {
      auto* src = GameObject::Create("src", root->transform())->AddComponent<AudioSource>();
      // A source must be silent until asked, or the tests could not tell which operation started
      // it.
      src->playOnAwake = false;
      src->clip = Tone(clipSeconds);
      *slot = src;
    }
    return sm;
  }
  // An entry is null when the test has cleared that Ref, so callers that clear some must check
  // before use.
  static std::array<AudioSource*, 7> Sources(SoundManager* sm) {
    return {sm->LF_audioSource.get(),   sm->LC_audioSource.get(), sm->Btn_audioSource.get(),
            sm->Menu_audioSource.get(), sm->CP_audioSource.get(), sm->InGame_audioSource.get(),
            sm->Timer_audioSource.get()};
  }
};

TEST_F(SoundManagerTest, EachPlayOperationStartsItsOwnSourceAndStopAllEndsEveryOne) {
  SoundManager* sm = Make();
  using Op = void (SoundManager::*)();
  // Order of Sources(): LF, LC, Btn, Menu, CP, InGame, Timer.
  std::array<Op, 7> ops{&SoundManager::PlayLF_sound,   &SoundManager::PlayLC_sound,
                        &SoundManager::PlayBtn_sound,  &SoundManager::PlayMenu_sound,
                        &SoundManager::PlayCP_sound,   &SoundManager::PlayInGame_sound,
                        &SoundManager::PlayTimer_sound};
  auto src = Sources(sm);
  for (size_t i = 0; i < ops.size(); ++i) {
    (sm->*ops[i])();
    // Starting a source leaves the earlier ones playing: after operation 2, sources 0 to 2 play
    // and 3 to 6 are silent. No frame runs in this loop, so no clip can reach its end meanwhile.
    for (size_t j = 0; j < src.size(); ++j)
      EXPECT_EQ(src[j]->isPlaying(), j <= i) << "after op " << i << ", source " << j;
  }
  sm->StopAllSounds();
  for (AudioSource* s : src) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, MutedListenerStillStartsAndStopsSources) {
  SoundManager* sm = Make();
  // Muting changes how loud the game is, not what plays. The frames that follow would reveal a
  // source that gave up at zero volume.
  AudioListener::volume = 0.0f;
  sm->PlayInGame_sound();
  MainLoop::RunFrames(3);
  EXPECT_TRUE(sm->InGame_audioSource->isPlaying());
  sm->StopAllSounds();
  EXPECT_FALSE(sm->InGame_audioSource->isPlaying());
}

TEST_F(SoundManagerTest, TimerWarningEveryFramePlaysOnAndRestartsOnlyAfterItEnds) {
  SoundManager* sm = Make("SoundManager", 1.0f);
  AudioSource* timer = sm->Timer_audioSource.get();
  int restarts = 0;
  float last = -1.0f;
  for (int f = 0; f < 150; ++f) {  // 2.5 s at 60 fps
    // The request comes before the reading, so a clip that has just ended is already running again
    // when its time is read. A time lower than the last one therefore marks a restart. Starting
    // last at -1 keeps the first reading from counting.
    sm->PlayTimer_sound();
    float t = timer->time();
    if (t < last) ++restarts;
    last = t;
    MainLoop::Frame(1.0f / 60.0f);
  }
  // A 1 s clip asked for every frame over 2.5 s: two restarts, never one per frame.
  EXPECT_EQ(restarts, 2);
  // A click asked for twice starts over each time.
  sm->PlayBtn_sound();
  // Ten frames bring the click well past its start, so a second request that did not rewind it
  // would show.
  MainLoop::RunFrames(10);
  float before = sm->Btn_audioSource->time();
  sm->PlayBtn_sound();
  EXPECT_LT(sm->Btn_audioSource->time(), before);
}

TEST_F(SoundManagerTest, FirstManagerStaysTheInstanceAndSurvivesSceneLoads) {
  int built = 0;
  // Each load runs this builder again and numbers the new manager, so the name tells which load
  // the surviving one came from.
  SceneManager::Register("WithSound", 0, [&] {
    ++built;
    Make("SoundManager" + std::to_string(built));
  });
  SceneManager::Register("Other", 1, [] {});
  ASSERT_TRUE(SceneManager::LoadScene("WithSound"));
  MainLoop::RunFrames(1);
  ASSERT_TRUE(SoundManager::_instance);
  SoundManager* first = SoundManager::_instance.get();
  EXPECT_EQ(first->gameObject()->name, "SoundManager1");

  first->PlayInGame_sound();
  ASSERT_TRUE(SceneManager::LoadScene("WithSound"));
  // The second load builds a manager of its own. Two frames leave time for it to start, find the
  // instance taken and be removed.
  MainLoop::RunFrames(2);
  EXPECT_EQ(SoundManager::_instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u) << "the spare manager is dropped";

  // This scene builds no manager, so whatever _instance holds afterwards has come across the load.
  // Just a few frames have passed since the music began, so its one-second clip cannot have run
  // out by itself.
  ASSERT_TRUE(SceneManager::LoadScene("Other"));
  MainLoop::RunFrames(2);
  ASSERT_TRUE(SoundManager::_instance);
  EXPECT_EQ(SoundManager::_instance.get(), first);
  EXPECT_TRUE(first->InGame_audioSource->isPlaying()) << "music plays on across the load";
}

TEST_F(SoundManagerTest, MissingSourcesAreSkippedAndThePresentOnesStillServe) {
  SoundManager* sm = Make();
  AudioSource* lc = sm->LC_audioSource.get();
  sm->LF_audioSource = nullptr;
  sm->Timer_audioSource = nullptr;
  sm->InGame_audioSource = nullptr;
  // The first three calls meet cleared references and must do nothing; the fourth shows that the
  // manager still works after them.
  sm->PlayLF_sound();
  sm->PlayTimer_sound();
  sm->PlayInGame_sound();
  sm->PlayLC_sound();
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_TRUE(lc->isPlaying());
  for (AudioSource* s : Sources(sm)) {
    // Three entries are null by now, which leaves the button, menu and ring sources to be checked
    // for silence.
    if (s && s != lc) {
      EXPECT_FALSE(s->isPlaying());
    }
  }
  sm->StopAllSounds();
  EXPECT_FALSE(lc->isPlaying());
}

}  // namespace
