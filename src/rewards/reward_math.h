#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

namespace rr {

// Reward sums in 64 bits, brought back to the coin balance's 32-bit range.
struct RewardMath {
  static int Saturate(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
  }
  static int Sum(int64_t a, int64_t b) { return Saturate(a + b); }
  static int Twice(int v) { return Saturate(int64_t{2} * v); }

  static constexpr int kMaxOfflineHours = 5;
  // Coins for hours away: whole hours only, at most five; nothing for a clock set back
  // or a number that is not one.
  static int OfflineEarnings(int ratePerHour, double hours) {
    if (!(hours > 0)) return 0;
    int64_t whole = hours >= kMaxOfflineHours ? kMaxOfflineHours : static_cast<int64_t>(hours);
    return Saturate(int64_t{ratePerHour} * whole);
  }
};

}  // namespace rr
