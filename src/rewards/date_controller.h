#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>

#include "engine/core/component.h"

namespace rr {

// The reward clock: when the offline earnings and the daily gift were last offered,
// kept in the store so they survive restarts, and how long ago that was.
//
// A stored moment is the decimal text of a packed 64-bit date: the UTC instant in
// 100-ns ticks since 0001-01-01 00:00 in the low 62 bits, the kind "local" (2) in the
// top two, so the text is negative. Elapsed time is the difference of two UTC tick
// counts, so it does not jump when the time zone or daylight saving changes.
class DateController : public engine::Component {
 public:
  // 100-ns ticks; the resolution of the stored moments.
  using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  using Moment = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

  static constexpr const char* kOfflineKey = "OfflineEarningsLastTime";
  static constexpr const char* kDailyGiftKey = "DailyGiftLastTime";
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // Last tick of 9999-12-31, the end of the calendar the stored form covers.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  static inline engine::Ref<DateController> Instance;

  Moment currentDate_OfflineEarnings{};
  Moment currentDate_DailyGift{};

  void Awake() override;
  void Start() override;

  void SetOfflineEarningLastTime();
  void SetDailyGiftLastTime();
  TimeSpan GetTimeSpanDifference_OfflineEarnings();
  TimeSpan GetTimeSpanDifference_DailyGift();

  // The wall clock the rewards count on, moved by MoveClock.
  static Moment Now();
  // Moves the reward clock (scripts and tests travel in time with it).
  static void MoveClock(TimeSpan by);
  static void ResetClock();

  // The stored text of a moment, and back. Decode gives nothing for text that does not
  // parse, lacks the kind bit or lies outside the calendar.
  static std::string Encode(Moment m);
  static std::optional<Moment> Decode(const std::string& text);
  // The moment in the device's local time, for the log.
  static std::string LocalText(Moment m);

 private:
  TimeSpan elapsedSince(const char* key, Moment& current);

  static inline TimeSpan clockOffset_{0};
};

}  // namespace rr
