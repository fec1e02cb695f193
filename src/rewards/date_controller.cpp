/*
 * Keeps the last moments of the offline earnings and the daily gift in the player preferences and
 * measures the time since then. Each moment is stored as text by Encode and read back by Decode.
 * Now is the system clock plus clockOffset_, so a changed device clock or a call to MoveClock
 * shifts the measured spans.
 */
#include "src/rewards/date_controller.h"

#include <charconv>
#include <ctime>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace rr {

using engine::PlayerPrefs;

namespace {
constexpr uint64_t kKindLocal = uint64_t{1} << 63;
// Covers the low 62 bits, which hold the tick count; bit 63 is the mark that Decode requires.
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
}  // namespace

void DateController::Awake() {
  Instance = this;
}

void DateController::Start() {
  // Only the offline key is tested. If just the daily key is missing, elapsedSince writes it at
  // the first question.
  if (PlayerPrefs::HasKey(kOfflineKey)) return;
  SetOfflineEarningLastTime();
  SetDailyGiftLastTime();
}

void DateController::SetOfflineEarningLastTime() {
  PlayerPrefs::SetString(kOfflineKey, Encode(Now()));
}

void DateController::SetDailyGiftLastTime() {
  PlayerPrefs::SetString(kDailyGiftKey, Encode(Now()));
}

DateController::TimeSpan DateController::GetTimeSpanDifference_OfflineEarnings() {
  return elapsedSince(kOfflineKey, currentDate_OfflineEarnings);
}

DateController::TimeSpan DateController::GetTimeSpanDifference_DailyGift() {
  return elapsedSince(kDailyGiftKey, currentDate_DailyGift);
}

// Gives the time since the moment stored under the key and leaves the present moment in the second
// argument. A missing or unreadable entry is replaced by now and yields a span of zero.
DateController::TimeSpan DateController::elapsedSince(const char* key, Moment& current) {
  current = Now();
  std::optional<Moment> last;
  if (PlayerPrefs::HasKey(key)) {
    std::string text = PlayerPrefs::GetString(key);
    last = Decode(text);
    if (!last) engine::Log::Warning("reward clock: stored ", key, " \"", text, "\" is unreadable");
  }
  if (!last) {
    // Counting starts now; left as it was, a missing or broken moment would never
    // come due.
    PlayerPrefs::SetString(key, Encode(current));
    last = current;
  }
  // Negative when the clock has been set back since the moment was stored.
  TimeSpan span = current - *last;
  using std::chrono::duration;
  engine::Log::Debug("reward clock: ", key, " ", LocalText(*last), ", ",
                     duration<double>(span).count(), " s, ",
                     duration<double, std::ratio<60>>(span).count(), " min, ",
                     duration<double, std::ratio<3600>>(span).count(), " h ago");
  return span;
}

DateController::Moment DateController::Now() {
  return std::chrono::time_point_cast<TimeSpan>(std::chrono::system_clock::now()) + clockOffset_;
}

void DateController::MoveClock(TimeSpan by) {
  clockOffset_ += by;
}

void DateController::ResetClock() {
  clockOffset_ = TimeSpan{0};
}

std::string DateController::Encode(Moment m) {
  int64_t ticks = m.time_since_epoch().count() + kUnixEpochTicks;
  // Held between 0 and kMaxTicks, since a negative count would spill into the mark bit.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  uint64_t packed = static_cast<uint64_t>(ticks) | kKindLocal;
  // With the top bit set, the signed number is negative: 5 ticks are stored as
  // -9223372036854775803.
  return std::to_string(static_cast<int64_t>(packed));
}

std::optional<DateController::Moment> DateController::Decode(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: blanks, a plus sign or trailing characters make it
  // unreadable, as does a value beyond 64 bits.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  uint64_t packed = static_cast<uint64_t>(value);
  if (!(packed & kKindLocal)) return std::nullopt;
  // Removes the mark again, so -9223372036854775803 gives back 5.
  auto ticks = static_cast<int64_t>(packed & kTickMask);
  if (ticks > kMaxTicks) return std::nullopt;
  return Moment(TimeSpan(ticks - kUnixEpochTicks));
}

// Formats a moment in local time for the log line. Rounding goes down rather than towards zero, so
// half a second before 1970 counts as second -1.
std::string DateController::LocalText(Moment m) {
  // Through whole seconds: the clock's own nanoseconds cannot reach the year 1.
  auto t = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(m.time_since_epoch()).count());
  std::tm local{};
  if (!localtime_r(&t, &local)) return "?";
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %Z", &local);
  return buf;
}

}  // namespace rr
