#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// Building blocks for sounds made in code: oscillators, noise, filters,
// envelopes and buffer helpers. Mono float buffers throughout; loops are made
// seamless by writing and filtering them circularly.
namespace engine::synth {

using Buffer = std::vector<float>;
constexpr double kTwoPi = 6.283185307179586;

namespace detail {
constexpr int kSineTable = 4096;
const float* sineTable();  // kSineTable + 1 entries
inline double blep(double t, double dt) {
  // Smooths the jump of a saw or square so it does not alias (polyBLEP).
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace detail

// sin(2*pi*phase) from a table; phase in cycles, any value.
inline float sine(double phase) {
  double x = (phase - std::floor(phase)) * detail::kSineTable;
  int i = static_cast<int>(x);
  float f = static_cast<float>(x - i);
  const float* t = detail::sineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

// A phase accumulator with band-limited saw and square (polyBLEP) and a triangle.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  // Each call returns one sample and moves the phase on by freq / rate.
  float sine(double freq, double rate) { return synth::sine(advance(freq / rate)); }
  float saw(double freq, double rate) {
    double dt = freq / rate;
    double p = advance(dt);
    return static_cast<float>(2.0 * p - 1.0 - detail::blep(p, dt));
  }
  float square(double freq, double rate, double duty = 0.5) {
    double dt = freq / rate;
    double p = advance(dt);
    double q = p - duty;
    q -= std::floor(q);
    return static_cast<float>((p < duty ? 1.0 : -1.0) + detail::blep(p, dt) - detail::blep(q, dt));
  }
  float triangle(double freq, double rate) {
    double p = advance(freq / rate);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  double phase() const { return phase_; }

 private:
  double advance(double inc) {
    double p = phase_;
    phase_ += inc;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return p;
  }
  double phase_;
};

// Deterministic noise, so every run builds the same sounds.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
  float white();                                       // -1..1
  float pink();                                        // -1..1-ish, 1/f
  float brown();                                       // -1..1-ish, 1/f^2
  float uniform() { return 0.5f * (white() + 1.0f); }  // 0..1

 private:
  uint32_t state_;
  float b_[7] = {};
  float brown_ = 0.0f;
};

// Second-order filter (the usual cookbook forms).
class Biquad {
 public:
  static Biquad lowPass(double freq, double rate, double q = 0.7071);
  static Biquad highPass(double freq, double rate, double q = 0.7071);
  static Biquad bandPass(double freq, double rate, double q);
  // Changes the centre/cut-off while keeping the state (for sweeps).
  void setLowPass(double freq, double rate, double q = 0.7071);
  void setBandPass(double freq, double rate, double q);
  float process(float x) {
    // Transposed direct form II: well behaved with float state.
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void reset() { z1_ = z2_ = 0.0f; }

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// One-pole low-pass smoothing (also a cheap tone control).
class OnePole {
 public:
  OnePole(double freq, double rate);
  float process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0.0f;
};

// Envelope value at time t (seconds) of a note held for `hold` seconds:
// linear attack, exponential-ish decay to sustain, then release.
float adsr(double t, double attack, double decay, double sustain, double release, double hold);
inline float expDecay(double t, double tau) {
  return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}
// Semitones from A4 (440 Hz) to frequency; midi 69 = A4.
inline double midiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Adds `src` into `dst` from frame `start`, wrapping around the end of dst so a
// note that rings past the loop point continues at its start.
void addCircular(Buffer& dst, const Buffer& src, long start, float gain = 1.0f);
// Adds without wrapping; whatever falls past the end is dropped.
void addClipped(Buffer& dst, const Buffer& src, long start, float gain = 1.0f);
// Runs a filter over a loop twice and keeps the second pass, so the filter's
// state at the loop point matches and the seam stays inaudible.
template <class F>
void filterCircular(Buffer& buf, F& filter) {
  for (float s : buf) filter.process(s);
  for (float& s : buf) s = filter.process(s);
}
template <class F>
void filter(Buffer& buf, F& f) {
  for (float& s : buf) s = f.process(s);
}
void removeDcCircular(Buffer& buf);
float peak(const Buffer& buf);
float rms(const Buffer& buf);
void scale(Buffer& buf, float gain);
void normalizePeak(Buffer& buf, float target);
void normalizeRms(Buffer& buf, float target, float peakLimit = 0.98f);
// Short fades at both ends of a one-shot so it neither starts nor stops on a click.
void fadeEdges(Buffer& buf, double rate, double fadeIn, double fadeOut);
// Interleaves two equally long channels.
Buffer interleave(const Buffer& left, const Buffer& right);
// Soft saturation that keeps small signals linear: a cheap tanh that reaches
// +-1 at +-3 and stays there.
inline float softClip(float x) {
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace engine::synth
