#pragma once

namespace engine {

// Easing curves of the tweening library. The order is fixed: designers store them by name
// in scene data and code may store them as numbers.
// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  Spring,
  Punch,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

// The curves as pure functions of progress t in 0..1 (clamped). Every curve gives exactly 0
// at t = 0 and exactly 1 at t = 1, except Punch, which gives exactly 0 at both ends.
//
// Back overshoots with s = 1.70158 (in-out: s * 1.525). Elastic has amplitude 1 and period
// 0.3 (in-out: 0.45). Bounce is the usual four-hop curve.
// Spring: 1 - (1 - t)^4 * cos(2.5 pi t): passes 1 at t = 0.2, overshoots to about 1.17 near
//   t = 0.32, dips to about 0.994 and settles on 1 with zero slope.
// Punch: sin(5 pi t) * ((1 - t) / 0.9)^3: out to about 1.02 near t = 0.09, swings back to about
//   -0.47 at t = 0.3, +0.17 at 0.5, and fades out to exactly 0 at t = 1, so an animation
//   with it returns to where it began.
class Easing {
 public:
  static float Evaluate(Ease ease, float t);
  static const char* Name(Ease ease);
};

}  // namespace engine
