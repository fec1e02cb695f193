/*
 * Composes the game's music and jingles as stereo clips from nothing but note numbers, times and
 * fixed seeds. The instrument functions each render one mono note, whose length comes from its
 * envelope or a fixed duration. A Bus mixes those notes into left and right buffers at times given
 * in seconds, and its clip() turns the finished mix into an AudioClip. The two looping tunes take
 * their notes from a NoteCache local to the call and mix them circularly, so tails cross the loop
 * point; the two jingles render notes directly and cut them at the end of the buffer.
 */
#include "src/content/music_library.h"

#include <map>
#include <tuple>

#include "src/content/sound_parts.h"

namespace rr {

namespace {

using namespace sound_parts;

// ---------------------------------------------------------------- instruments

// Warm detuned saw through a gentle low-pass: the chord bed.
Buffer renderPad(double midi, double hold, double cents, uint32_t seed) {
  // There are 1200 cents to the octave, so +6 cents multiplies the frequency by about 1.0035.
  const double f = midiToHz(midi) * std::pow(2.0, cents / 1200.0);
  Noise n(seed);
  Oscillator a(n.uniform()), b(n.uniform());
  Biquad lp = Biquad::lowPass(900.0 + 2.0 * f, kR, 0.6);
  // The envelope fixes the note's length, and the loop below multiplies the tone into it in place.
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
    // The cut-off moves slowly enough to be updated every 32 samples. The update at i = 0 matters:
    // lp has no setting before it.
    if (i % 32 == 0) {
      double t = i / kR;
      // For a 440 Hz note at brightness 0.5 the cut-off starts at 3440 Hz, is near 1860 Hz after
      // 0.09 s and settles towards 940 Hz.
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
    // The envelope is applied before the soft clip, so the saturation eases off as the note gets
    // quieter.
    e[i] = softClip(1.6f * v * e[i]) * 0.8f;
  }
  return e;
}

// Only the body is soft-clipped. The noise click is added after it and decays much faster, so it
// marks the attack alone.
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

// Both filters must get the same noise sample, so it is drawn once per step. The 185 Hz tone dies
// away sooner than the noise, leaving a noisy tail.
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

// An open hat differs from a closed one only in its length and decay; with the same seed both
// start from the same noise.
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

// Bright fanfare voice: two saws with a filter that opens on the attack.
Buffer brass(double midi, double hold, uint32_t seed) {
  const double f = midiToHz(midi);
  Noise n(seed);
  Oscillator a(n.uniform()), b(n.uniform()), lfo;
  Biquad lp;
  Buffer e = envelope(0.025, 0.3, 0.85, hold, 0.12);
  for (size_t i = 0; i < e.size(); ++i) {
    const double t = i / kR;
    // The cut-off climbs from 700 Hz to about 3070 Hz in the first 0.05 s, then sinks towards 2260
    // Hz.
    if (i % 32 == 0)
      lp.setLowPass(700.0 + 2600.0 * std::min(1.0, t / 0.05) * (0.6 + 0.4 * std::exp(-t / 0.2)), kR,
                    0.8);
    // The lfo does not advance during the first 0.25 s, so the vibrato starts from the beginning
    // of its cycle and not somewhere within it.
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
      // The last note sags by one semitone over 0.6 s, starting 0.45 s before the hold ends. With
      // a hold of 1.2 s it starts at 0.75 s and is a full semitone down at 1.35 s, where the inner
      // min keeps it.
      if (t > hold - 0.45) f *= std::pow(2.0, -std::min(1.0, (t - hold + 0.45) / 0.6) / 12.0);
    }
    if (i % 32 == 0) {
      // Half a sine over the hold: with 0.36 s the filter peaks at 2050 Hz after 0.18 s and is
      // back at 350 Hz at 0.36 s. The outer min keeps it closed from then on, and the 0.2 floor
      // avoids dividing by a zero hold.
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
    // Equal-power panning: -1..1 maps to a quarter circle, and the factor of root two gives a
    // centred note its plain gain on both sides. A pan of -0.4 gives about 1.26 left and 0.64
    // right.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.14159265358979;
    const float gl = gain * static_cast<float>(std::cos(angle) * 1.41421356);
    const float gr = gain * static_cast<float>(std::sin(angle) * 1.41421356);
    // Each start is rounded from its own absolute time, so rounding errors do not add up along the
    // tune.
    const long start = std::lround(at * kR);
    if (loop) {
      addCircular(l, m, start, gl);
      addCircular(r, m, start, gr);
    } else {
      addClipped(l, m, start, gl);
      addClipped(r, m, start, gr);
    }
  }
  // Call this once, after the last add(): it soft-clips l and r in place. Levelling works on the
  // interleaved buffer, so both sides are treated as one signal.
  AudioClipPtr clip(std::string_view name, float targetRms, float peakLimit) {
    for (Buffer* c : {&l, &r})
      for (float& s : *c) s = softClip(s);
    Buffer both = interleave(l, r);
    normalizeRms(both, targetRms, peakLimit);
    // The interleaved buffer holds two floats per frame, hence the doubled rate for a 0.02 s fade.
    // A loop gets no fade, which would be heard as a dip at every repeat.
    if (!loop) fadeEdges(both, 2.0 * kR, 0.0, 0.02);
    return AudioClip::Create(std::string(name), std::move(both), 2, kRate);
  }
};

// Music repeats itself: every distinct note is rendered once per build.
class NoteCache {
 public:
  // The key must hold everything that changes the rendered sound: kind tells instruments apart,
  // and unused slots are 0. render runs only on a miss. The returned reference lasts as long as
  // the cache, since adding to a std::map does not move its entries.
  template <class F>
  const Buffer& get(int kind, double a, double b, double c, F render) {
    auto key = std::make_tuple(kind, a, b, c);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, render()).first;
    return it->second;
  }
  const Buffer& pad(double midi, double hold, double cents) {
    return get(0, midi, hold, cents, [&] {
      // The seed depends on the detuning too: note 60 gets 8818 at -6 cents and 8902 at +6, so the
      // two layers of a chord are not copies of each other.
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

}  // namespace

// ---------------------------------------------------------------- music

// A gentle I-vi-IV-V in C at 90 bpm: pads, a plucked arpeggio, round bass,
// a soft pulse and a sparse bell melody. Four bars, looping.
AudioClipPtr MusicLibrary::Menu(std::string_view name) {
  const double beat = 60.0 / 90.0, bar = 4.0 * beat, eighth = beat / 2.0;
  // Four bars of about 2.67 s each; chords still ringing after the last bar sound on under the
  // first.
  Bus bus(4.0 * bar, true);
  NoteCache notes;
  const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
  const int roots[4] = {48, 45, 41, 43};
  const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  const int melody[4][2] = {{76, 74}, {72, 76}, {72, 69}, {71, 74}};
  for (int b = 0; b < 4; ++b) {
    const double t0 = b * bar;
    for (int note : chords[b]) {
      // Each chord note is laid down twice, 12 cents apart and on opposite sides, which widens the
      // pad.
      bus.add(notes.pad(note, bar - 0.05, -6.0), t0, 0.1f, -0.4f);
      bus.add(notes.pad(note, bar - 0.05, +6.0), t0, 0.1f, 0.4f);
    }
    bus.add(notes.bass(roots[b], 1.5 * beat), t0, 0.38f);
    bus.add(notes.bass(roots[b], 0.9 * beat), t0 + 2.0 * beat, 0.3f);
    bus.add(notes.bass(roots[b] + 7, 0.45 * beat), t0 + 3.0 * beat, 0.25f);
    for (int k = 0; k < 8; ++k) {
      bus.add(notes.pluck(chords[b][arp[k]] + 12, 0.5), t0 + k * eighth, 0.13f,
              k % 2 ? 0.35f : -0.35f);
      // Hats fall on the off-beat eighths only. Adding b shifts the order of variants: 0, 1, 2, 3
      // in the first bar, 1, 2, 3, 0 in the second.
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
AudioClipPtr MusicLibrary::Ride(std::string_view name) {
  const double beat = 60.0 / 124.0, bar = 4.0 * beat, eighth = beat / 2.0, sixteenth = beat / 4.0;
  Bus bus(8.0 * bar, true);
  NoteCache notes;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  const int roots[4] = {45, 41, 48, 43};
  const int bassLine[8] = {0, 0, 12, 0, 0, 12, 0, 7};
  const int arp[4] = {0, 1, 2, 1};
  for (int b = 0; b < 8; ++b) {
    // The four chords are played twice. Bars b and b + 4 share both chord and parity, so the
    // second pass reuses the pads already in the cache.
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
      // Sixteen sixteenths fill the same bar as eight eighths. In the fast half, every second
      // group of four steps jumps another octave: in bar b = 4, step k = 5 plays 60 + 12 + 12 =
      // 84.
      const int note = chords[c][arp[k % 4]] + 12 + (fast && k % 8 >= 4 ? 12 : 0);
      bus.add(notes.pluck(note, fast ? 0.8 : 0.6), t0 + k * (fast ? sixteenth : eighth), 0.11f,
              k % 2 ? 0.4f : -0.4f);
    }
  }
  return bus.clip(name, 0.13f, 0.9f);
}

// Four quick rising notes, 0.11 s apart, lead into a chord at 0.46 s, where bass, kick and open
// hat land together; two more bells follow at 0.16 s intervals.
AudioClipPtr MusicLibrary::WinJingle(std::string_view name) {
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

// Four notes step down by semitones, 0.45 s apart. The last is held for 1.2 s with the sagging
// pitch of wah(), and the bass joins it at 3 * 0.45 = 1.35 s, so changing the spacing means moving
// the bass too.
AudioClipPtr MusicLibrary::LoseJingle(std::string_view name) {
  Bus bus(3.2, false);
  const int notes[4] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    bus.add(wah(notes[k], last ? 1.2 : 0.36, last), k * 0.45, 0.4f);
  }
  bus.add(renderBass(40, 1.2), 1.35, 0.3f);
  return bus.clip(name, 0.13f, 0.85f);
}

}  // namespace rr
