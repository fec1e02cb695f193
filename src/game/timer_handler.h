#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace rr {

class TextPulse;

enum class e_TimeType { Increment = 0, Decrement = 1 };
enum class e_TimeFormat { SS = 0, SS_MS = 1, MM_SS = 2, MM_SS_MS = 3, Auto = 4 };

// The level clock on the HUD: counts down, warns in the last five seconds, offers the
// revive at zero. Other code drives it through Run, TimeInSec and TimerCanRun.
class TimerHandler : public engine::Component {
 public:
  static inline engine::Ref<TimerHandler> _instance;
  // The last seconds' colour: a light red that reads on the dark panel, also under a
  // page's dimming.
  static constexpr engine::Color kWarnColor = engine::Color::Hex(0xFF5E57);

  // The pulse shown in the last seconds is the text's TextPulse, when it has one.
  engine::Ref<engine::Text> Text_Timer;
  float TimeInSec = 0.0f;
  float mf_ElapsedTime = 0.0f;
  e_TimeType m_TimeType = e_TimeType::Decrement;
  e_TimeFormat m_TimeFormat = e_TimeFormat::MM_SS;
  bool TimerCanRun = false;

  void Awake() override;
  void Update() override;

  // Runs the clock from the given seconds.
  void Run(float seconds);
  void TimerDec();
  void TimerInc();
  void Update_TimeText();

  // The text of the given display parts in a format.
  static std::string FormatTime(e_TimeFormat format, int min, int sec, int milliSec);

  int minutes() const { return min; }
  int seconds() const { return Sec; }
  int milliSeconds() const { return MilliSec; }

 private:
  void splitTime();
  void warn(bool on);

  int min = 0;
  int Sec = 0;
  int MilliSec = 0;
  // What the text was last given, so an unchanged value is not formatted again.
  struct Shown {
    e_TimeFormat format = e_TimeFormat::MM_SS;
    int min = -1, sec = -1, milliSec = -1;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
  std::string shownText_;
  // The text's pulse, found once per text.
  engine::Ref<engine::Text> pulseOf_;
  engine::Ref<TextPulse> pulse_;
};

}  // namespace rr
