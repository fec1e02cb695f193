/*
 * Synthesises the game's sounds from oscillators, noise and filters. A name is looked up in the
 * catalogue, whose entry holds a builder; effects come out as a mono buffer, while the music and
 * jingles are mixed from single notes on a stereo Bus. Loops are made to close on themselves, by
 * wrapping tails round to the start or by using rates that complete whole cycles; one-shots fade
 * out instead. Get keeps finished clips in a cache, whereas Build renders anew on each call.
 */
#include "src/scenes/sound_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace rr {

namespace {

using namespace engine::synth;
using engine::AudioClip;
using engine::AudioClipPtr;

constexpr int kRate = 44100;
constexpr double kR = kRate;

// Negative lengths become zero before the cast, since a negative value has no valid size. 0.35 s
// gives 15435 samples.
size_t frames(double seconds) {
  return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kR));
}

AudioClipPtr monoClip(std::string_view name, Buffer b) {
  return AudioClip::Create(std::string(name), std::move(b), 1, kRate);
}

// Per-sample multiplier that makes a level fall to 1/e in `tau` seconds.
double decayPerSample(double tau) {
  // With tau 0.13 the level reaches 1/e after 5733 samples. The floor on tau keeps a zero from
  // dividing.
  return std::exp(-1.0 / (std::max(tau, 1e-5) * kR));
}

// Linear attack, exponential fall to the sustain level while held, exponential
// release after; the last few milliseconds fade to exactly zero.
Buffer envelope(double attack, double decayTau, double sustain, double hold, double releaseTau) {
  // The buffer outlasts the hold by four release times, when the release has dropped to about 2%
  // (e^-4). A pluck with hold 0.9 and release 0.1 lasts 1.3 s.
  Buffer e(frames(hold + 4.0 * releaseTau));
  const size_t a = std::max<size_t>(1, frames(attack));
  const size_t h = frames(hold);
  const double kd = decayPerSample(decayTau), kr = decayPerSample(releaseTau);
  double level = 0.0;
  for (size_t i = 0; i < e.size(); ++i) {
    // If hold is shorter than the attack, the ramp is cut off and the release starts from the
    // level reached so far, so there is no jump.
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

// ---------------------------------------------------------------- instruments

// A tone falling from `from` to `to` Hz with time constant `tau`: the body of
// drums, thuds and clicks.
class Drop {
 public:
  Drop(double from, double to, double tau) : to_(to), span_(from - to), k_(decayPerSample(tau)) {}
  double next() {
    // Phase is counted in cycles and accumulated, so the tone stays continuous while its pitch
    // slides. fall_ starts at 1, so the first step runs at the `from` pitch and later ones
    // approach `to`.
    phase_ += (to_ + span_ * fall_) / kR;
    fall_ *= k_;
    return sine(phase_);
  }

 private:
  double to_, span_, k_;
  double fall_ = 1.0, phase_ = 0.0;
};

// Warm detuned saw through a gentle low-pass: the chord bed.
Buffer renderPad(double midi, double hold, double cents, uint32_t seed) {
  // 1200 cents make an octave, so +6 cents multiplies the pitch by about 1.0035.
  const double f = midiToHz(midi) * std::pow(2.0, cents / 1200.0);
  Noise n(seed);
  Oscillator a(n.uniform()), b(n.uniform());
  Biquad lp = Biquad::lowPass(900.0 + 2.0 * f, kR, 0.6);
  Buffer e = envelope(0.45, 0.8, 0.8, hold, 0.45);
  for (size_t i = 0; i < e.size(); ++i)
    e[i] *= lp.process(0.6f * a.saw(f, kR) + 0.4f * b.triangle(f * 0.5, kR));
  return e;
}

// Plucked string-ish note: bright attack that darkens as it rings.
Buffer renderPluck(double midi, double brightness) {
  const double f = midiToHz(midi);
  Oscillator a, b(0.25);
  Biquad lp;
  Buffer e = envelope(0.002, 0.35, 0.0, 0.9, 0.1);
  double cut = 0.0;
  for (size_t i = 0; i < e.size(); ++i) {
    // The cut-off is refreshed every 32 samples, about 0.7 ms, to save work. The test holds at i =
    // 0, which sets up the default-built filter before its first sample.
    if (i % 32 == 0) {
      double t = i / kR;
      // At brightness 0.5 and 440 Hz the cut-off starts at 3440 Hz and settles towards 940 Hz.
      cut = 500.0 + f + brightness * 5000.0 * std::exp(-t / 0.09);
      lp.setLowPass(cut, kR, 0.9);
    }
    e[i] *= lp.process(0.7f * a.saw(f, kR) + 0.3f * b.square(f, kR, 0.3));
  }
  return e;
}

// Round bass: sine with a little second harmonic, lightly saturated.
Buffer renderBass(double midi, double hold) {
  const double f = midiToHz(midi);
  Oscillator a, b;
  Buffer e = envelope(0.005, 0.25, 0.75, hold, 0.05);
  for (size_t i = 0; i < e.size(); ++i) {
    float v = a.sine(f, kR) + 0.3f * b.sine(2.0 * f, kR);
    // The envelope is applied inside the clipper, so the loud start is saturated more than the
    // decaying tail.
    e[i] = softClip(1.6f * v * e[i]) * 0.8f;
  }
  return e;
}

Buffer renderKick() {
  Buffer out(frames(0.35));
  Noise n(7);
  Drop body(130.0, 45.0, 0.03);
  double amp = 1.0, click = 1.0;
  const double ka = decayPerSample(0.13), kc = decayPerSample(0.003);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(softClip(static_cast<float>(1.4 * body.next() * amp)) +
                                0.25 * n.white() * click);
    amp *= ka;
    click *= kc;
  }
  fadeEdges(out, kR, 0.0005, 0.02);
  return out;
}

Buffer renderSnare(uint32_t seed) {
  Buffer out(frames(0.25));
  Noise n(seed);
  Biquad bp = Biquad::bandPass(2200.0, kR, 0.7);
  Biquad hp = Biquad::highPass(5000.0, kR);
  Oscillator tone;
  double an = 1.0, at = 1.0;
  const double kn = decayPerSample(0.06), kt = decayPerSample(0.04);
  for (size_t i = 0; i < out.size(); ++i) {
    float w = n.white();
    out[i] = static_cast<float>((1.2 * bp.process(w) + 0.4 * hp.process(w)) * an +
                                0.6 * tone.sine(185.0, kR) * at);
    an *= kn;
    at *= kt;
  }
  fadeEdges(out, kR, 0.0005, 0.02);
  return out;
}

Buffer renderHat(uint32_t seed, bool open) {
  Buffer out(frames(open ? 0.4 : 0.09));
  Noise n(seed);
  Biquad hp = Biquad::highPass(7500.0, kR, 0.8);
  double a = 1.0;
  const double k = decayPerSample(open ? 0.11 : 0.02);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(hp.process(n.white()) * a);
    a *= k;
  }
  fadeEdges(out, kR, 0.0003, 0.01);
  return out;
}

// Struck metal: inharmonic partials that die away at different rates.
Buffer renderBell(double midi, double seconds) {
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
    // Partials near half the sample rate risk folding back as false tones, so those above 19845 Hz
    // are dropped. For note 100, about 2637 Hz, the highest lands near 14.2 kHz and stays.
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

// Bright fanfare voice: two saws with a filter that opens on the attack.
Buffer brass(double midi, double hold, uint32_t seed) {
  const double f = midiToHz(midi);
  Noise n(seed);
  Oscillator a(n.uniform()), b(n.uniform()), lfo;
  Biquad lp;
  Buffer e = envelope(0.025, 0.3, 0.85, hold, 0.12);
  for (size_t i = 0; i < e.size(); ++i) {
    const double t = i / kR;
    // The cut-off climbs from 700 Hz to about 3070 Hz in the first 50 ms, then eases back towards
    // 2260 Hz.
    if (i % 32 == 0)
      lp.setLowPass(700.0 + 2600.0 * std::min(1.0, t / 0.05) * (0.6 + 0.4 * std::exp(-t / 0.2)), kR,
                    0.8);
    // Vibrato waits 0.25 s. The lfo advances only when called, so it begins at the start of its
    // cycle and the pitch does not jump.
    const double vib = t > 0.25 ? 1.0 + 0.006 * lfo.sine(5.5, kR) : 1.0;
    e[i] *= lp.process(0.5f * a.saw(f * vib * 1.003, kR) + 0.5f * b.saw(f * vib * 0.997, kR));
  }
  return e;
}

// Muted trumpet "wah": the filter opens and closes on every note.
Buffer wah(double midi, double hold, bool lastNote) {
  const double f0 = midiToHz(midi);
  Oscillator o, lfo;
  Biquad lp;
  Buffer e = envelope(0.03, 0.4, 0.85, hold, 0.15);
  for (size_t i = 0; i < e.size(); ++i) {
    const double t = i / kR;
    double f = f0;
    if (lastNote) {
      f *= 1.0 + 0.012 * lfo.sine(5.0, kR) * std::min(1.0, t / 0.3);
      // From 0.45 s before the hold ends the pitch slides down, reaching one semitone after 0.6 s;
      // with hold 1.2 the slide runs from 0.75 to 1.35 s.
      if (t > hold - 0.45) f *= std::pow(2.0, -std::min(1.0, (t - hold + 0.45) / 0.6) / 12.0);
    }
    if (i % 32 == 0) {
      // Half a sine over the note: a hold of 0.36 opens the filter to 2050 Hz at 0.18 s and shuts
      // it to 350 Hz at the end. Capping the ratio at 1 keeps it shut through the release.
      const double open = std::sin(std::min(1.0, t / std::max(0.2, hold)) * 3.14159);
      lp.setLowPass(350.0 + 1700.0 * open, kR, 2.5);
    }
    e[i] *= lp.process(o.square(f, kR, 0.4));
  }
  return e;
}

// ---------------------------------------------------------------- buses

// A stereo mix; in loop mode notes that ring past the end continue at the start.
struct Bus {
  Buffer l, r;
  bool loop;
  Bus(double seconds, bool loops) : l(frames(seconds)), r(frames(seconds)), loop(loops) {}
  void add(const Buffer& m, double at, float gain, float pan = 0.0f) {
    // Equal-power panning: -1 to 1 maps to 0 to a quarter turn, and the root-two factor gives a
    // centred note a gain of 1 on both sides. Hard left gives 1.41 and 0.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.14159265358979;
    const float gl = gain * static_cast<float>(std::cos(angle) * 1.41421356);
    const float gr = gain * static_cast<float>(std::sin(angle) * 1.41421356);
    const long start = std::lround(at * kR);
    if (loop) {
      addCircular(l, m, start, gl);
      addCircular(r, m, start, gr);
    } else {
      addClipped(l, m, start, gl);
      addClipped(r, m, start, gr);
    }
  }
  AudioClipPtr clip(std::string_view name, float targetRms, float peakLimit) {
    // Changes l and r in place, so a Bus is good for one clip. Clipping comes first to tame
    // stacked notes before the level is measured on both channels together, which keeps the
    // panning as mixed.
    for (Buffer* c : {&l, &r})
      for (float& s : *c) s = softClip(s);
    Buffer both = interleave(l, r);
    normalizeRms(both, targetRms, peakLimit);
    // Interleaved data has two samples per frame, hence the doubled rate: 0.02 s is 1764 samples,
    // or 882 frames. Loops get no fade, as it would leave a dip at the seam.
    if (!loop) fadeEdges(both, 2.0 * kR, 0.0, 0.02);
    return AudioClip::Create(std::string(name), std::move(both), 2, kRate);
  }
};

// Music repeats itself: every distinct note is rendered once per build.
class NoteCache {
 public:
  template <class F>
  const Buffer& get(int kind, double a, double b, double c, F render) {
    // The key has to hold every value that changes the sound; parameters a note lacks are passed
    // as 0. Doubles are compared exactly, so only identical arguments share a rendering.
    auto key = std::make_tuple(kind, a, b, c);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, render()).first;
    // References into a std::map survive later insertions, so a returned note stays valid as long
    // as the cache does.
    return it->second;
  }
  const Buffer& pad(double midi, double hold, double cents) {
    return get(0, midi, hold, cents, [&] {
      // Detune is part of the seed, so the two copies of a pad differ: note 60 gives 8818 at -6
      // cents and 8902 at +6.
      return renderPad(midi, hold, cents, static_cast<uint32_t>(midi * 131 + cents * 7 + 1000));
    });
  }
  const Buffer& pluck(double midi, double bright) {
    return get(1, midi, bright, 0, [&] { return renderPluck(midi, bright); });
  }
  const Buffer& bass(double midi, double hold) {
    return get(2, midi, hold, 0, [&] { return renderBass(midi, hold); });
  }
  const Buffer& kick() {
    return get(3, 0, 0, 0, [] { return renderKick(); });
  }
  // A few variants of each noisy hit keep the groove from sounding sampled.
  const Buffer& snare(int variant) {
    return get(4, variant % 2, 0, 0, [&] { return renderSnare(300u + variant % 2); });
  }
  const Buffer& hat(int variant, bool open) {
    return get(5, variant % 4, open, 0, [&] { return renderHat(400u + variant % 4, open); });
  }
  const Buffer& bell(double midi, double seconds) {
    return get(6, midi, seconds, 0, [&] { return renderBell(midi, seconds); });
  }

 private:
  std::map<std::tuple<int, double, double, double>, Buffer> notes_;
};

// ---------------------------------------------------------------- engine and surfaces

struct EngineVoice {
  int period;     // samples per firing
  int cycles;     // firings in the loop
  double body;    // resonance of the exhaust, Hz
  double tone;    // low-pass cut-off, Hz
  double noise;   // combustion hiss
  double rumble;  // steady firing-rate harmonics
  uint32_t seed;
};

// Firing pulses laid around a circle: a whole number of firings per loop and
// every pulse wrapping past the end, so the hum loops without a seam.
Buffer engineLoop(const EngineVoice& v) {
  const size_t n = static_cast<size_t>(v.period) * v.cycles;
  Buffer out(n);
  Noise nz(v.seed);
  const double p = v.period / kR;
  // Three periods long, so neighbouring pulses overlap; the slowest decay is down to about 0.1% by
  // then and needs no fade.
  Buffer grain(static_cast<size_t>(v.period) * 3);
  for (int k = 0; k < v.cycles; ++k) {
    // Twin-cylinder lope: alternate pulses are weaker, and none is quite regular.
    const double amp = (k % 2 == 0 ? 1.0 : 0.8) * (1.0 + 0.1 * nz.white());
    const long start = static_cast<long>(k) * v.period + std::lround(nz.white() * 0.02 * v.period);
    Biquad bp = Biquad::bandPass(v.body * 2.3, kR, 1.4);
    double d1 = 1.0, d2 = 1.0, dn = 1.0;
    // Decay times are fractions of the firing period, so faster voices get shorter pulses: the
    // main decay is 15 ms for a period of 1470 samples and 7.5 ms for 735.
    const double k1 = decayPerSample(0.45 * p), k2 = decayPerSample(0.18 * p),
                 kn = decayPerSample(0.3 * p);
    for (size_t i = 0; i < grain.size(); ++i) {
      const double t = i / kR;
      const double tonal = d1 * sine(v.body * t) + 0.45 * d2 * sine(2.7 * v.body * t + 0.1);
      const double hiss = v.noise * dn * bp.process(nz.white()) * 3.0;
      grain[i] = static_cast<float>(amp * (tonal + hiss));
      d1 *= k1;
      d2 *= k2;
      dn *= kn;
    }
    addCircular(out, grain, start);
  }
  for (size_t i = 0; i < n; ++i) {
    const double c = static_cast<double>(i) / v.period;  // firing-rate cycles, exact per loop
    out[i] += static_cast<float>(
        v.rumble * (0.6 * sine(c) + 0.3 * sine(2.0 * c + 0.25) + 0.15 * sine(3.0 * c + 0.5)));
  }
  Biquad lp1 = Biquad::lowPass(v.tone, kR), lp2 = Biquad::lowPass(v.tone * 1.5, kR);
  filterCircular(out, lp1);
  filterCircular(out, lp2);
  removeDcCircular(out);
  // Bringing the peak to 1 gives every voice the same drive into the clipper below. Clipping an
  // uneven wave can shift its mean, which is why DC is removed again before the final level is
  // set.
  normalizePeak(out, 1.0f);
  for (float& s : out) s = softClip(1.8f * s);  // a bit of grit
  removeDcCircular(out);
  normalizeRms(out, 0.2f, 0.9f);
  return out;
}

// White noise shaped only by circular filters, so the loop point cannot click.
Buffer noiseLoop(double seconds, uint32_t seed) {
  Buffer b(frames(seconds));
  Noise n(seed);
  for (float& s : b) s = n.white();
  return b;
}

Buffer nitroLoop() {
  Buffer b = noiseLoop(2.0, 11);
  // Copied before the filters below run, so jet starts from the raw noise.
  Buffer jet = b;
  Biquad hp = Biquad::highPass(1400.0, kR), lp = Biquad::lowPass(7500.0, kR);
  filterCircular(b, hp);
  filterCircular(b, lp);
  Biquad bp = Biquad::bandPass(3200.0, kR, 1.5);
  filterCircular(jet, bp);
  const double n = static_cast<double>(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const double c = i / n;
    // The slow swell makes exactly 3 cycles over the buffer, moving between 0.7 and 1.0, and so
    // meets itself at the seam.
    b[i] = static_cast<float>((b[i] + 0.6 * jet[i]) * (0.85 + 0.15 * sine(3.0 * c)));
  }
  normalizeRms(b, 0.16f);
  return b;
}

Buffer wheelRollLoop() {
  Buffer rumble = noiseLoop(2.0, 23);
  Biquad lp1 = Biquad::lowPass(180.0, kR), lp2 = Biquad::lowPass(260.0, kR);
  filterCircular(rumble, lp1);
  filterCircular(rumble, lp2);
  // Each layer is levelled before mixing, so the 0.2 to 0.05 balance holds however much the
  // filters take away.
  normalizeRms(rumble, 0.2f, 1.0f);
  Buffer grit = noiseLoop(2.0, 29);
  Biquad bp = Biquad::bandPass(750.0, kR, 0.8);
  filterCircular(grit, bp);
  normalizeRms(grit, 0.05f, 1.0f);
  Buffer out(rumble.size());
  const double n = static_cast<double>(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(rumble[i] * (0.8 + 0.2 * sine(8.0 * i / n)) + grit[i]);
  // Gravel: small stones ticking against the tyre.
  Noise n2(31);
  Buffer tick(frames(0.004));
  for (int k = 0; k < 70; ++k) {
    Biquad tb = Biquad::bandPass(1800.0 + 1500.0 * n2.uniform(), kR, 2.0);
    for (size_t i = 0; i < tick.size(); ++i)
      tick[i] = tb.process(n2.white()) *
                static_cast<float>(std::exp(-static_cast<double>(i) / (0.0008 * kR)));
    // Wrapping lets a stone that lands near the end finish at the start of the loop.
    addCircular(out, tick, static_cast<long>(n2.uniform() * n), 0.2f + 0.4f * n2.uniform());
  }
  normalizeRms(out, 0.14f);
  return out;
}

Buffer skidLoop() {
  // The length is tied to the rates below: 820, 6 and 14 Hz make 1230, 9 and 21 cycles in 1.5 s.
  // After a change to any of them, these products must still be whole.
  const double L = 1.5;
  Buffer out = noiseLoop(L, 37);
  Biquad bp = Biquad::bandPass(1600.0, kR, 2.0);
  filterCircular(out, bp);
  normalizeRms(out, 0.12f, 1.0f);
  // The squeal: every rate below makes a whole number of cycles per loop.
  const double f0 = 820.0, fv = 6.0, depth = 25.0, fa = 14.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
    // Phase of a tone whose pitch swings 25 Hz either side of 820, 6 times a second; dividing
    // depth by 2 pi fv makes the slope of this term peak at depth.
    const double phi = f0 * t + depth / (2.0 * 3.14159265358979 * fv) * sine(fv * t);
    const double tone = 0.5 * sine(phi) + 0.25 * sine(2.0 * phi) + 0.12 * sine(3.0 * phi);
    out[i] += static_cast<float>(0.3 * tone * (0.75 + 0.25 * sine(fa * t)));
  }
  normalizeRms(out, 0.15f);
  return out;
}

// Siren sweeping around `centre` by `swing` Hz `sweeps` times per loop; the
// phase is written in closed form so the loop is exact.
Buffer sirenLoop(double seconds, double centre, double swing, int sweeps) {
  Buffer out(frames(seconds));
  const double fm = sweeps / seconds;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
    // The frequency works out as centre plus swing times a sine, so the wail runs from 650 to 1500
    // Hz. The loop closes only when centre * seconds is whole as well: 1075 * 4 = 4300 and 1100 *
    // 2.4 = 2640.
    const double phi = centre * t - swing / (2.0 * 3.14159265358979 * fm) * sine(fm * t + 0.25);
    out[i] = static_cast<float>(sine(phi) + 0.3 * sine(3.0 * phi) + 0.12 * sine(5.0 * phi));
  }
  Biquad lp = Biquad::lowPass(5000.0, kR);
  filterCircular(out, lp);
  normalizeRms(out, 0.15f);
  return out;
}

// ---------------------------------------------------------------- one-shots

Buffer gearClick() {
  Buffer out(frames(0.12));
  Noise n(41);
  Biquad bp = Biquad::bandPass(3000.0, kR, 1.5);
  Drop drop(160.0, 110.0, 0.02);
  Oscillator m1, m2;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
    // Three layers with their own decay: a falling thud of 25 ms, a noise click of 4 ms and two
    // high tones of 10 ms.
    const double clunk = drop.next() * std::exp(-t / 0.025);
    const double click = bp.process(n.white()) * std::exp(-t / 0.004) * 2.0;
    const double tick = (m1.sine(2300.0, kR) + 0.6 * m2.sine(3700.0, kR)) * std::exp(-t / 0.01);
    out[i] = static_cast<float>(0.9 * clunk + click + 0.35 * tick);
  }
  fadeEdges(out, kR, 0.0005, 0.01);
  normalizePeak(out, 0.7f);
  return out;
}

Buffer crash() {
  Buffer out(frames(0.9));
  Noise n(43);
  Biquad lp = Biquad::lowPass(1500.0, kR);
  Drop drop(95.0, 38.0, 0.08);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
    const double body = softClip(static_cast<float>(2.0 * drop.next() * std::exp(-t / 0.18)));
    const double impact = lp.process(n.white()) * std::exp(-t / 0.06) * 2.5;
    out[i] = static_cast<float>(body + impact);
  }
  // Panels and the frame ringing.
  struct Ring {
    double f, amp, tau;
  };
  for (Ring r : {Ring{310, 0.25, 0.3}, Ring{587, 0.2, 0.22}, Ring{941, 0.16, 0.15},
                 Ring{1420, 0.12, 0.1}, Ring{2210, 0.08, 0.06}}) {
    Oscillator o(n.uniform());
    for (size_t i = 0; i < out.size(); ++i)
      out[i] += static_cast<float>(r.amp * o.sine(r.f, kR) * std::exp(-(i / kR) / r.tau));
  }
  // Loose bits rattling down, fewer as the thud fades.
  Buffer tick(frames(0.006));
  for (int k = 0; k < 18; ++k) {
    // The power of 1.6 bunches the hits early: a draw of 0.5 lands at about 0.2 s with gain 0.4.
    // The latest possible is 0.54 s, well inside the 0.9 s buffer.
    const double at = 0.04 + 0.5 * std::pow(n.uniform(), 1.6);
    Biquad tb = Biquad::bandPass(900.0 + 2500.0 * n.uniform(), kR, 3.0);
    for (size_t i = 0; i < tick.size(); ++i)
      tick[i] = tb.process(n.white()) * static_cast<float>(std::exp(-(i / kR) / 0.0015));
    addClipped(out, tick, std::lround(at * kR), static_cast<float>(0.5 * (1.0 - at)));
  }
  fadeEdges(out, kR, 0.0005, 0.05);
  normalizePeak(out, 0.85f);
  return out;
}

Buffer buttonClick() {
  Buffer out(frames(0.07));
  Noise n(47);
  Biquad hp = Biquad::highPass(4000.0, kR);
  Drop drop(2100.0, 1300.0, 0.005);
  Oscillator body;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
    out[i] = static_cast<float>(drop.next() * std::exp(-t / 0.012) +
                                0.4 * body.sine(700.0, kR) * std::exp(-t / 0.02) +
                                0.3 * hp.process(n.white()) * std::exp(-t / 0.0015));
  }
  fadeEdges(out, kR, 0.0005, 0.01);
  normalizePeak(out, 0.55f);
  return out;
}

Buffer checkpointChime() {
  // Long enough for the three staggered bells: the second ends last, at 0.085 + 1.2 = 1.285 s.
  Buffer out(frames(1.4));
  addClipped(out, renderBell(88, 1.2), 0, 1.0f);                        // E6
  addClipped(out, renderBell(95, 1.2), std::lround(0.085 * kR), 0.9f);  // B6
  addClipped(out, renderBell(100, 1.0), std::lround(0.17 * kR), 0.5f);  // E7
  fadeEdges(out, kR, 0.0, 0.05);
  normalizePeak(out, 0.7f);
  return out;
}

// One beep at the start of a one-second clip: replayed whenever it has ended,
// it ticks once a second.
Buffer timerBeep() {
  Buffer out(frames(1.0));
  Oscillator o;
  Biquad lp = Biquad::lowPass(3500.0, kR);
  Buffer env = envelope(0.003, 0.2, 0.9, 0.11, 0.012);
  // The envelope is only about 0.158 s long (0.11 hold plus four releases of 0.012), so the loop
  // stops there and the rest of the second stays silent.
  for (size_t i = 0; i < env.size(); ++i) out[i] = lp.process(o.square(1046.5, kR)) * env[i];
  normalizePeak(out, 0.45f);
  return out;
}

// ---------------------------------------------------------------- music

// A gentle I-vi-IV-V in C at 90 bpm: pads, a plucked arpeggio, round bass,
// a soft pulse and a sparse bell melody. Four bars, looping.
AudioClipPtr menuMusic(std::string_view name) {
  const double beat = 60.0 / 90.0, bar = 4.0 * beat, eighth = beat / 2.0;
  // Four bars at 90 bpm last about 10.7 s. Looping lets the last bar's pads, which ring 1.8 s past
  // their hold, carry on under the first.
  Bus bus(4.0 * bar, true);
  NoteCache notes;
  const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
  const int roots[4] = {48, 45, 41, 43};
  const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  const int melody[4][2] = {{76, 74}, {72, 76}, {72, 69}, {71, 74}};
  for (int b = 0; b < 4; ++b) {
    const double t0 = b * bar;
    for (int note : chords[b]) {
      bus.add(notes.pad(note, bar - 0.05, -6.0), t0, 0.1f, -0.4f);
      bus.add(notes.pad(note, bar - 0.05, +6.0), t0, 0.1f, 0.4f);
    }
    bus.add(notes.bass(roots[b], 1.5 * beat), t0, 0.38f);
    bus.add(notes.bass(roots[b], 0.9 * beat), t0 + 2.0 * beat, 0.3f);
    bus.add(notes.bass(roots[b] + 7, 0.45 * beat), t0 + 3.0 * beat, 0.25f);
    for (int k = 0; k < 8; ++k) {
      // A chord tone an octave up, alternating sides. Bar 0 with k = 3 picks chords[0][3], 71, and
      // plays note 83 at 1 s.
      bus.add(notes.pluck(chords[b][arp[k]] + 12, 0.5), t0 + k * eighth, 0.13f,
              k % 2 ? 0.35f : -0.35f);
      if (k % 2) bus.add(notes.hat(k / 2 + b, false), t0 + k * eighth, 0.05f, 0.25f);
    }
    bus.add(notes.kick(), t0, 0.22f);
    bus.add(notes.kick(), t0 + 2.0 * beat, 0.16f);
    bus.add(notes.bell(melody[b][0], 1.6), t0 + 0.02, 0.07f, 0.1f);
    bus.add(notes.bell(melody[b][1], 1.6), t0 + 2.5 * beat, 0.06f, -0.1f);
  }
  return bus.clip(name, 0.12f, 0.9f);
}

// Driving i-VI-III-VII in A minor at 124 bpm: four-on-the-floor, pumping
// octave bass, hats, and an arpeggio that doubles its pace in the second half.
AudioClipPtr rideMusic(std::string_view name) {
  const double beat = 60.0 / 124.0, bar = 4.0 * beat, eighth = beat / 2.0, sixteenth = beat / 4.0;
  Bus bus(8.0 * bar, true);
  NoteCache notes;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  const int roots[4] = {45, 41, 48, 43};
  // Semitones above the root: 12 is the octave, 7 the fifth.
  const int bassLine[8] = {0, 0, 12, 0, 0, 12, 0, 7};
  const int arp[4] = {0, 1, 2, 1};
  for (int b = 0; b < 8; ++b) {
    const int c = b % 4;
    const double t0 = b * bar;
    for (int k = 0; k < 4; ++k) bus.add(notes.kick(), t0 + k * beat, 0.5f);
    bus.add(notes.snare(2 * b), t0 + beat, 0.3f, 0.05f);
    bus.add(notes.snare(2 * b + 1), t0 + 3.0 * beat, 0.3f, 0.05f);
    for (int k = 0; k < 8; ++k) {
      const bool open = k == 7;
      bus.add(notes.hat(k + b, open), t0 + k * eighth, k % 2 ? 0.1f : 0.06f, 0.3f);
      bus.add(notes.bass(roots[c] + bassLine[k], 0.8 * eighth), t0 + k * eighth, 0.3f);
    }
    const double cents = b % 2 ? 5.0 : -5.0;
    for (int note : chords[c])
      bus.add(notes.pad(note, bar - 0.05, cents), t0, 0.05f, b % 2 ? 0.5f : -0.5f);
    const bool fast = b >= 4;
    const int steps = fast ? 16 : 8;
    for (int k = 0; k < steps; ++k) {
      // In the fast half, steps 4 to 7 of each eight go up one more octave: bar 4 with k = 6 gives
      // 64 + 12 + 12 = 88.
      const int note = chords[c][arp[k % 4]] + 12 + (fast && k % 8 >= 4 ? 12 : 0);
      bus.add(notes.pluck(note, fast ? 0.8 : 0.6), t0 + k * (fast ? sixteenth : eighth), 0.11f,
              k % 2 ? 0.4f : -0.4f);
    }
  }
  return bus.clip(name, 0.13f, 0.9f);
}

AudioClipPtr winJingle(std::string_view name) {
  // Whatever rings past the end of a non-looping bus is cut off, so the length must cover the
  // longest tail: the chord ends at 0.46 + 1.3 + 0.48 = 2.24 s.
  Bus bus(2.8, false);
  const int run[4] = {67, 72, 76, 79};
  for (int k = 0; k < 4; ++k)
    bus.add(brass(run[k], 0.1, 600 + k), k * 0.11, 0.3f, -0.2f + 0.13f * k);
  const double hit = 0.46;
  const int chord[4] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) bus.add(brass(chord[k], 1.3, 610 + k), hit, 0.22f, -0.4f + 0.27f * k);
  bus.add(renderBass(48, 1.3), hit, 0.4f);
  bus.add(renderKick(), hit, 0.45f);
  bus.add(renderHat(620, true), hit, 0.18f, 0.2f);
  bus.add(renderBell(96, 1.5), hit, 0.1f, 0.3f);
  bus.add(renderBell(91, 1.4), hit + 0.16, 0.08f, -0.3f);
  bus.add(renderBell(100, 1.2), hit + 0.32, 0.07f, 0.2f);
  return bus.clip(name, 0.14f, 0.9f);
}

AudioClipPtr loseJingle(std::string_view name) {
  Bus bus(3.2, false);
  const int notes[4] = {67, 66, 65, 64};
  // Notes start 0.45 s apart; the last begins at 1.35 s, where the bass joins, and has died away
  // by 3.15 s, inside the 3.2 s bus.
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    bus.add(wah(notes[k], last ? 1.2 : 0.36, last), k * 0.45, 0.4f);
  }
  bus.add(renderBass(40, 1.2), 1.35, 0.3f);
  return bus.clip(name, 0.13f, 0.85f);
}

// ---------------------------------------------------------------- catalogue

struct Entry {
  const char* name;
  // Read back through IsLoop; it does not reach the builder, so it has to agree with how that
  // builder ends its sound.
  bool loop;
  std::function<AudioClipPtr(std::string_view)> build;
};

template <class F>
std::function<AudioClipPtr(std::string_view)> mono(F f) {
  return [f](std::string_view n) { return monoClip(n, f()); };
}

const std::vector<Entry>& catalogue() {
  // Built on first use and never changed, so the pointers that find returns into it stay valid.
  static const std::vector<Entry> entries = {
      {"engine_idle", true, mono([] {
         // Period times cycles is 44100 samples in all three engine voices, exactly 1 s; the
         // firing rates are 30, 45 and 60 Hz.
         return engineLoop({1470, 30, 95, 700, 0.25, 0.35, 1});
       })},
      {"engine_low", true, mono([] {
         return engineLoop({980, 45, 130, 1100, 0.3, 0.3, 2});
       })},
      {"engine_high", true, mono([] {
         return engineLoop({735, 60, 170, 2200, 0.45, 0.2, 3});
       })},
      {"nitro", true, mono(nitroLoop)},
      {"gear_click", false, mono(gearClick)},
      {"crash", false, mono(crash)},
      {"wheel_roll", true, mono(wheelRollLoop)},
      {"skid", true, mono(skidLoop)},
      {"siren_wail", true, mono([] { return sirenLoop(4.0, 1075.0, 425.0, 1); })},
      {"siren_yelp", true, mono([] { return sirenLoop(2.4, 1100.0, 450.0, 8); })},
      {"button_click", false, mono(buttonClick)},
      {"checkpoint", false, mono(checkpointChime)},
      {"timer_beep", false, mono(timerBeep)},
      {"music_menu", true, menuMusic},
      {"music_ride", true, rideMusic},
      {"jingle_win", false, winJingle},
      {"jingle_lose", false, loseJingle},
  };
  return entries;
}

const Entry* find(std::string_view name) {
  for (const Entry& e : catalogue())
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

// Gives null for an unknown name, without the warning that Get logs.
AudioClipPtr SoundLibrary::Build(std::string_view name) {
  const Entry* e = find(name);
  return e ? e->build(e->name) : nullptr;
}

AudioClipPtr SoundLibrary::Get(std::string_view name) {
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  // A name that failed before is found here too, as a stored null, so repeated requests skip the
  // catalogue.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const Entry* e = find(name);
  if (!e) {
    engine::Log::Warning("SoundLibrary: no sound named \"", name, "\"");
    cache.emplace(std::string(name), nullptr);  // warn once
    return nullptr;
  }
  AudioClipPtr clip = e->build(e->name);
  cache.emplace(std::string(name), clip);
  return clip;
}

const std::vector<std::string>& SoundLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : catalogue()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

// False for unknown names as well, so it cannot tell a one-shot from a missing sound.
bool SoundLibrary::IsLoop(std::string_view name) {
  const Entry* e = find(name);
  return e && e->loop;
}

void SoundLibrary::Preload() {
  // Goes through Get, so the rendering cost is paid here and later requests are answered from the
  // cache.
  for (const std::string& n : Names()) Get(n);
}

}  // namespace rr
