#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

// What the game's sound effects and its music are both made of: the sample rate,
// envelopes, falling tones and struck bells.
namespace rr::sound_parts {

using namespace engine::synth;
using engine::AudioClip;
using engine::AudioClipPtr;

inline constexpr int kRate = 44100;
inline constexpr double kR = kRate;

inline size_t frames(double seconds) {
  return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kR));
}

inline AudioClipPtr monoClip(std::string_view name, Buffer b) {
  return AudioClip::Create(std::string(name), std::move(b), 1, kRate);
}

// Per-sample multiplier that makes a level fall to 1/e in `tau` seconds.
inline double decayPerSample(double tau) {
  return std::exp(-1.0 / (std::max(tau, 1e-5) * kR));
}

// Linear attack, exponential fall to the sustain level while held, exponential
// release after; the last few milliseconds fade to exactly zero.
inline Buffer envelope(double attack, double decayTau, double sustain, double hold,
                       double releaseTau) {
  Buffer e(frames(hold + 4.0 * releaseTau));
  const size_t a = std::max<size_t>(1, frames(attack));
  const size_t h = frames(hold);
  const double kd = decayPerSample(decayTau), kr = decayPerSample(releaseTau);
  double level = 0.0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (i < a && i < h)
      level = static_cast<double>(i) / a;
    else if (i < h)
      level = sustain + (level - sustain) * kd;
    else
      level *= kr;
    e[i] = static_cast<float>(level);
  }
  fadeEdges(e, kR, 0.0, 0.004);
  return e;
}

// A tone falling from `from` to `to` Hz with time constant `tau`: the body of
// drums, thuds and clicks.
class Drop {
 public:
  Drop(double from, double to, double tau) : to_(to), span_(from - to), k_(decayPerSample(tau)) {}
  double next() {
    phase_ += (to_ + span_ * fall_) / kR;
    fall_ *= k_;
    return sine(phase_);
  }

 private:
  double to_, span_, k_;
  double fall_ = 1.0, phase_ = 0.0;
};

// Struck metal: inharmonic partials that die away at different rates.
inline Buffer renderBell(double midi, double seconds) {
  struct Partial {
    double ratio, amp, tau;
  };
  constexpr Partial kParts[] = {{1.0, 1.0, 0.55},
                                {2.0, 0.45, 0.35},
                                {2.76, 0.25, 0.22},
                                {4.07, 0.18, 0.14},
                                {5.4, 0.1, 0.08}};
  const double f = midiToHz(midi);
  Buffer out(frames(seconds));
  for (const Partial& p : kParts) {
    const double fp = f * p.ratio;
    if (fp > kR * 0.45) continue;
    Oscillator o;
    double a = p.amp;
    const double k = decayPerSample(p.tau * seconds);
    for (float& s : out) {
      s += static_cast<float>(o.sine(fp, kR) * a);
      a *= k;
    }
  }
  fadeEdges(out, kR, 0.0015, 0.05);
  return out;
}

}  // namespace rr::sound_parts
