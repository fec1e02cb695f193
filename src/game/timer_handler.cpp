/*
 * Moves TimeInSec once a frame, down or up as m_TimeType says, then splits it into display parts
 * and refreshes the text. TimerCanRun gates both directions and is cleared when the time is at or
 * below zero, so the revive is offered once until something sets the flag again. Only the
 * countdown warns.
 */
#include "src/game/timer_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/ui/text.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/sound_manager.h"
#include "src/ui/text_pulse.h"

namespace rr {

void TimerHandler::Awake() {
  _instance = this;
}

void TimerHandler::Run(float seconds) {
  TimeInSec = seconds;
  TimerCanRun = true;
}

void TimerHandler::Update() {
  if (m_TimeType == e_TimeType::Decrement) TimerDec();
  if (m_TimeType == e_TimeType::Increment) TimerInc();
}

void TimerHandler::warn(bool on) {
  if (Text_Timer) {
    Text_Timer->color = on ? kWarnColor : engine::Color::white();
    // Looked up again when the text was swapped or no pulse is held; otherwise the kept one serves
    // and GetComponent is not called each frame.
    if (pulseOf_.get() != Text_Timer.get() || !pulse_) {
      pulseOf_ = Text_Timer;
      pulse_ = Text_Timer->gameObject()->GetComponent<TextPulse>();
    }
    if (TextPulse* pulse = pulse_) pulse->setEnabled(on);
  }
  if (on && SoundManager::_instance) SoundManager::_instance->PlayTimer_sound();
}

void TimerHandler::splitTime() {
  // The frame that crosses zero shows zero, not a negative remainder.
  float t = std::max(TimeInSec, 0.0f);
  // Rounded up, so 59.2 s counts as 60 and splits into 1 minute and 0 seconds, and the whole
  // seconds reach 0 only when no time is left.
  int whole = static_cast<int>(std::ceil(t));
  min = whole / 60;
  Sec = whole % 60;
  MilliSec = static_cast<int>(std::ceil(t * 1000.0f)) % 100;
}

void TimerHandler::TimerDec() {
  warn(TimeInSec < 5.0f);
  if (TimeInSec > 0.0f && TimerCanRun) {
    TimeInSec -= engine::Time::deltaTime;
    splitTime();
    Update_TimeText();
  }
  // Tested after the subtraction, so the frame that crosses zero also ends the clock. The flag is
  // cleared before the call, so a clock restarted from within Call_Revive would keep running.
  if (TimeInSec <= 0.0f && TimerCanRun) {
    TimerCanRun = false;
    if (InGameUIHandler::_instance) InGameUIHandler::_instance->Call_Revive();
  }
}

void TimerHandler::TimerInc() {
  if (TimeInSec > 0.0f && TimerCanRun) {
    TimeInSec += engine::Time::deltaTime;
    splitTime();
    Update_TimeText();
  } else if (TimeInSec <= 0.0f && TimerCanRun) {
    TimerCanRun = false;
  }
}

std::string TimerHandler::FormatTime(e_TimeFormat format, int m, int s, int ms) {
  char buf[48];
  switch (format) {
    case e_TimeFormat::SS:
      std::snprintf(buf, sizeof buf, "%02d", s);
      break;
    case e_TimeFormat::SS_MS:
      std::snprintf(buf, sizeof buf, "%02d:%ds", s, ms);
      break;
    case e_TimeFormat::MM_SS:
      std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
      break;
    case e_TimeFormat::MM_SS_MS:
      std::snprintf(buf, sizeof buf, "%02d:%02d:%ds", m, s, ms);
      break;
    case e_TimeFormat::Auto:
      // Auto picks a concrete format and calls back in once; minutes appear only when m is above
      // 0.
      return FormatTime(m > 0 ? e_TimeFormat::MM_SS_MS : e_TimeFormat::SS_MS, m, s, ms);
  }
  return buf;
}

void TimerHandler::Update_TimeText() {
  if (!Text_Timer) return;
  const bool showsMs = m_TimeFormat == e_TimeFormat::SS_MS ||
                       m_TimeFormat == e_TimeFormat::MM_SS_MS || m_TimeFormat == e_TimeFormat::Auto;
  // MilliSec counts as 0 in formats that leave it out, so its changes alone do not cause a new
  // format there.
  const Shown now{m_TimeFormat, min, Sec, showsMs ? MilliSec : 0};
  // The parts in shown_ start at -1, which no split time yields, so the first call fills
  // shownText_.
  if (!(now == shown_)) {
    shown_ = now;
    shownText_ = FormatTime(m_TimeFormat, min, Sec, MilliSec);
  }
  // Text set from elsewhere is overwritten as before.
  if (Text_Timer->text != shownText_) Text_Timer->text = shownText_;
}

}  // namespace rr
