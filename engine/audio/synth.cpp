/*
 * Implements the noise, filter, envelope and buffer helpers for sounds computed in code.
 * Generators and filters carry state from sample to sample, so the order of calls shapes the
 * result, while the buffer functions work in place or add into a destination. A typical sound is
 * generated, filtered, shaped by an envelope, mixed into a buffer with addCircular or addClipped,
 * then levelled and interleaved to stereo.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>

namespace engine::synth {

namespace detail {
// Built once, on first use. The extra last entry lets interpolation read t[i + 1] when i is 4095.
const float* sineTable() {
  static const auto table = [] {
    std::array<float, kSineTable + 1> t{};
    for (int i = 0; i <= kSineTable; ++i)
      t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTable));
    return t;
  }();
  return table.data();
}
}  // namespace detail

float Noise::white() {
  // xorshift32: fast, and the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
}

// Sums smoothed copies of one white sample, each with a different memory length, to approximate a
// 1/f slope. b_[6] is stored after the sum, so it counts one sample late.
float Noise::pink() {
  float w = white();
  b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
  b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
  b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
  b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
  b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
  b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
  float out = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
  b_[6] = w * 0.115926f;
  return out * 0.11f;
}

float Noise::brown() {
  // The division leaks a little of the sum away, so it cannot drift off: a constant input of 1
  // settles at 1.
  brown_ = (brown_ + 0.02f * white()) / 1.02f;
  return brown_ * 3.5f;
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Dividing by a0 here lets process() leave that term out.
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(a1 / a0);
  a2_ = static_cast<float>(a2 / a0);
}

void Biquad::setLowPass(double freq, double rate, double q) {
  // Keeps the cut-off below half the sample rate; at 48000 Hz the ceiling is 21600 Hz.
  freq = std::clamp(freq, 10.0, rate * 0.45);
  double w = kTwoPi * freq / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::setBandPass(double freq, double rate, double q) {
  freq = std::clamp(freq, 10.0, rate * 0.45);
  double w = kTwoPi * freq / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::lowPass(double freq, double rate, double q) {
  Biquad b;
  b.setLowPass(freq, rate, q);
  return b;
}

Biquad Biquad::highPass(double freq, double rate, double q) {
  Biquad b;
  freq = std::clamp(freq, 10.0, rate * 0.45);
  double w = kTwoPi * freq / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  b.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
  return b;
}

Biquad Biquad::bandPass(double freq, double rate, double q) {
  Biquad b;
  b.setBandPass(freq, rate, q);
  return b;
}

OnePole::OnePole(double freq, double rate)
    : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * freq / rate))) {}

float adsr(double t, double attack, double decay, double sustain, double release, double hold) {
  if (t < 0) return 0.0f;
  auto held = [&](double u) {
    // An attack of 0 skips this branch, so there is no division by zero.
    if (u < attack) return u / attack;
    u -= attack;
    // After one decay time, exp(-3), about 5%, of the way down to sustain remains.
    return sustain + (1.0 - sustain) * std::exp(-u / std::max(decay, 1e-4) * 3.0);
  };
  if (t < hold) return static_cast<float>(held(t));
  // Release starts from the level actually reached: with an attack of 0.1 and a hold of 0.05 that
  // is 0.5, not full level.
  double level = held(hold);
  double r = (t - hold) / std::max(release, 1e-4);
  if (r >= 1.0) return 0.0f;
  // Exponential-looking release that still reaches zero exactly.
  return static_cast<float>(level * (1.0 - r) * std::exp(-r * 3.0));
}

void addCircular(Buffer& dst, const Buffer& src, long start, float gain) {
  const size_t n = dst.size();
  if (n == 0) return;
  // The second modulo handles negative starts: -3 in a buffer of 10 gives 7. A source of 25
  // samples is then added in runs of 3, 10, 10 and 2.
  size_t at = static_cast<size_t>(((start % static_cast<long>(n)) + static_cast<long>(n)) %
                                  static_cast<long>(n));
  size_t from = 0;
  while (from < src.size()) {
    const size_t run = std::min(src.size() - from, n - at);
    float* d = dst.data() + at;
    const float* s = src.data() + from;
    for (size_t i = 0; i < run; ++i) d[i] += s[i] * gain;
    from += run;
    at = 0;
  }
}

void addClipped(Buffer& dst, const Buffer& src, long start, float gain) {
  for (size_t i = 0; i < src.size(); ++i) {
    // Signed, so a negative start drops the leading samples instead of wrapping.
    long at = start + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(dst.size()))
      dst[static_cast<size_t>(at)] += src[i] * gain;
  }
}

void removeDcCircular(Buffer& buf) {
  if (buf.empty()) return;
  double sum = 0;
  for (float s : buf) sum += s;
  // Subtracting one constant leaves the step across the loop seam unchanged.
  float mean = static_cast<float>(sum / buf.size());
  for (float& s : buf) s -= mean;
}

float peak(const Buffer& buf) {
  float p = 0;
  for (float s : buf) p = std::max(p, std::fabs(s));
  return p;
}

float rms(const Buffer& buf) {
  if (buf.empty()) return 0.0f;
  double sum = 0;
  for (float s : buf) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / buf.size()));
}

void scale(Buffer& buf, float gain) {
  for (float& s : buf) s *= gain;
}

void normalizePeak(Buffer& buf, float target) {
  float p = peak(buf);
  // A nearly silent buffer is left as it is, which avoids a huge gain.
  if (p > 1e-9f) scale(buf, target / p);
}

void normalizeRms(Buffer& buf, float target, float peakLimit) {
  float r = rms(buf);
  if (r < 1e-9f) return;
  float g = target / r;
  float p = peak(buf) * g;
  // The peak limit wins over the target: RMS 0.1, peak 0.8 and target 0.2 give a gain of 2 and a
  // peak of 1.6, so with a limit of 0.98 the gain drops to 1.225.
  if (p > peakLimit) g *= peakLimit / p;
  scale(buf, g);
}

void fadeEdges(Buffer& buf, double rate, double fadeIn, double fadeOut) {
  const size_t n = buf.size();
  size_t in = std::min(n, static_cast<size_t>(fadeIn * rate));
  size_t out = std::min(n, static_cast<size_t>(fadeOut * rate));
  // The first sample becomes 0; over 4 samples the gains are 0, 0.25, 0.5 and 0.75. Where the
  // fades overlap, both apply.
  for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) buf[n - 1 - i] *= static_cast<float>(i) / out;
}

Buffer interleave(const Buffer& left, const Buffer& right) {
  const size_t n = std::min(left.size(), right.size());
  Buffer out(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

}  // namespace engine::synth
