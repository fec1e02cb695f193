/*
 * Checks the level clock: its text formats, the count down and up, the warning under five seconds
 * and the time-out that leads to the revive offer. The fixture puts the timer on one object with
 * its text and pulse, beside a game manager, a HUD and a sound manager with a warning clip. Tests
 * set the timer's fields directly and run frames, because the timer updates its text, colour,
 * pulse, sound and the game state from its frame update. FormatTime is static and is tested
 * without any scene.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/sound_manager.h"
#include "src/game/timer_handler.h"
#include "src/ui/text_pulse.h"
#include "tests/src/game/hud_fixture.h"

using namespace engine;
using namespace rr;

namespace {

class TimerTest : public rr::testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    GameObject* session = GameObject::Create("Session");
    gm = session->AddComponent<GameManager>();
    hud = GameObject::Create("HUD")->AddComponent<InGameUIHandler>();
    GameObject* sm = GameObject::Create("Sounds");
    sounds = sm->AddComponent<SoundManager>();
    auto* warnSrc = GameObject::Create("Timer", sm->transform())->AddComponent<AudioSource>();
    warnSrc->playOnAwake = false;
    // Half a second is shorter than the waits in the warning test, so the clip has to be started
    // again there to be heard throughout.
    warnSrc->clip = Tone(0.5f);
    sounds->Timer_audioSource = warnSrc;
    GameObject* t = GameObject::Create("Text_Timer", hud->transform());
    text = t->AddComponent<Text>();
    pulse = t->AddComponent<TextPulse>();
    // Off at the start, so a pulse found running later was switched on by the timer.
    pulse->setEnabled(false);
    timer = t->AddComponent<TimerHandler>();
    timer->Text_Timer = text;
    // This is also far above the warning limit, so the first frame leaves colour, pulse and sound
    // untouched.
    timer->TimeInSec = 60.0f;  // a level's time, given at level start
    MainLoop::RunFrames(1);    // starts
  }
  // Plain pointers to components that live on the world's objects; the fixture does not delete
  // them.
  GameManager* gm = nullptr;
  InGameUIHandler* hud = nullptr;
  SoundManager* sounds = nullptr;
  Text* text = nullptr;
  TextPulse* pulse = nullptr;
  TimerHandler* timer = nullptr;
};

TEST(TimerFormat, EveryFormatBuildsItsText) {
  struct Case {
    e_TimeFormat f;
    int m, s, ms;
    const char* want;
  };
  // Seconds and minutes are padded to two digits, while the last part is not: 7 gives "7s". Auto
  // drops the minutes when they are zero, SS drops them even when they are not, and minutes above
  // 99 simply take a third digit.
  const Case cases[] = {
      {e_TimeFormat::SS, 1, 5, 7, "05"},           {e_TimeFormat::SS_MS, 1, 5, 7, "05:7s"},
      {e_TimeFormat::MM_SS, 1, 5, 7, "01:05"},     {e_TimeFormat::MM_SS_MS, 1, 5, 7, "01:05:7s"},
      {e_TimeFormat::Auto, 1, 5, 7, "01:05:7s"},   {e_TimeFormat::Auto, 0, 5, 7, "05:7s"},
      {e_TimeFormat::SS_MS, 0, 9, 42, "09:42s"},   {e_TimeFormat::MM_SS, 12, 0, 0, "12:00"},
      {e_TimeFormat::MM_SS, 100, 59, 0, "100:59"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimerHandler::FormatTime(c.f, c.m, c.s, c.ms), c.want)
        << static_cast<int>(c.f) << " " << c.m << ":" << c.s << ":" << c.ms;
}

TEST_F(TimerTest, CountsDownAndRoundsUpToTheWholeSecond) {
  timer->m_TimeFormat = e_TimeFormat::MM_SS;
  timer->TimeInSec = 61.2f;
  timer->TimerCanRun = true;
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_NEAR(timer->TimeInSec, 61.2f - 1.0f / 60.0f, 1e-4f);
  // About 61.18 s are left, which rounds up to 62 whole seconds and reads 01:02. After 1.3 s more,
  // 59.88 s round up to 60, so the text is 01:00.
  EXPECT_EQ(text->text, "01:02");
  // The value is the last two digits of the total milliseconds, rounded up: 61.1833 s gives 61184
  // and so 84.
  EXPECT_EQ(timer->milliSeconds(), static_cast<int>(std::ceil(timer->TimeInSec * 1000.0f)) % 100);
  MainLoop::RunSeconds(1.3f);
  EXPECT_EQ(text->text, "01:00");
}

TEST_F(TimerTest, WarnsBelowFiveSecondsOnlyAndKeepsTheSoundGoingWhileStopped) {
  // Exactly five seconds is not yet a warning. The clock is stopped, so the frame cannot push the
  // value below the limit.
  timer->TimeInSec = 5.0f;
  timer->TimerCanRun = false;
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(text->color, Color::white());
  EXPECT_FALSE(pulse->enabled());
  EXPECT_FALSE(sounds->Timer_audioSource->isPlaying());

  timer->TimeInSec = 4.9f;
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(text->color, TimerHandler::kWarnColor);
  EXPECT_TRUE(pulse->enabled());
  EXPECT_TRUE(sounds->Timer_audioSource->isPlaying());
  EXPECT_FLOAT_EQ(timer->TimeInSec, 4.9f) << "a stopped clock does not count";
  // The 0.5 s warning restarts as long as the clock stays under five seconds.
  MainLoop::RunSeconds(1.2f);
  EXPECT_TRUE(sounds->Timer_audioSource->isPlaying());

  // A revive puts 30 s back: white again at the next frame, pulse off.
  timer->TimeInSec = 30.0f;
  timer->TimerCanRun = true;
  // This frame takes the clock to about 29.98 s, which rounds up and still shows 00:30.
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_EQ(text->color, Color::white());
  EXPECT_FALSE(pulse->enabled());
  EXPECT_EQ(text->text, "00:30");
}

TEST_F(TimerTest, TimeOutStopsTheClockOffersTheReviveOnceAndNeverShowsANegativeTime) {
  timer->m_TimeFormat = e_TimeFormat::SS_MS;
  // At 1/60 s a frame, 0.04 s goes to about 0.023, then 0.007, then -0.01, so the third frame is
  // the first to cross zero.
  timer->TimeInSec = 0.04f;
  timer->TimerCanRun = true;
  MainLoop::Frame(1.0f / 60.0f);
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_TRUE(timer->TimerCanRun);
  // The frame that crosses zero is the frame that times out.
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_FALSE(timer->TimerCanRun);
  // The stored time may end slightly below zero; the text is held at zero.
  EXPECT_LE(timer->TimeInSec, 0.0f);
  EXPECT_EQ(text->text, "00:0s");
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  float left = timer->TimeInSec;
  // Further frames must leave both the stopped clock and its remainder alone, or the time-out
  // could happen again.
  MainLoop::RunFrames(10);
  EXPECT_FALSE(timer->TimerCanRun);
  EXPECT_EQ(timer->TimeInSec, left);
}

TEST_F(TimerTest, FrozenTimeScaleHoldsTheClock) {
  timer->TimeInSec = 20.0f;
  timer->TimerCanRun = true;
  // Frames still run at a time scale of 0, but no game time passes in them. The clock is held
  // without being stopped: TimerCanRun stays true, and counting goes on once the scale is back at
  // 1, with 30 frames taking half a second.
  Time::timeScale = 0.0f;
  MainLoop::RunFrames(30);
  EXPECT_FLOAT_EQ(timer->TimeInSec, 20.0f);
  EXPECT_TRUE(timer->TimerCanRun);
  Time::timeScale = 1.0f;
  MainLoop::RunFrames(30);
  EXPECT_NEAR(timer->TimeInSec, 19.5f, 0.02f);
}

TEST_F(TimerTest, IncrementCountsUpOnlyFromAboveZeroAndNeverWarns) {
  timer->m_TimeType = e_TimeType::Increment;
  timer->m_TimeFormat = e_TimeFormat::SS;
  // One and two seconds both lie under the limit at which a countdown warns, so the white text and
  // silent source come from the counting direction.
  timer->TimeInSec = 1.0f;
  timer->TimerCanRun = true;
  MainLoop::RunSeconds(1.0f);
  EXPECT_NEAR(timer->TimeInSec, 2.0f, 0.02f);
  EXPECT_EQ(text->color, Color::white());
  EXPECT_FALSE(sounds->Timer_audioSource->isPlaying());

  // Counting up needs a start above zero: from exactly 0 the timer switches itself off within one
  // frame.
  timer->TimeInSec = 0.0f;
  MainLoop::Frame(1.0f / 60.0f);
  EXPECT_FALSE(timer->TimerCanRun);
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay) << "counting up never offers a revive";
}

}  // namespace
