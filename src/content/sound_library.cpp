#include "src/content/sound_library.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "engine/core/engine_module.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/regular_file.h"
#include "engine/core/storage_folders.h"
#include "engine/core/temp_file.h"
#include "engine/core/world.h"
#include "engine/platform/backend.h"
#include "src/content/music_library.h"
#include "src/content/sound_key.h"
#include "src/content/sound_parts.h"

namespace rr {

namespace {

using namespace sound_parts;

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
  Buffer grain(static_cast<size_t>(v.period) * 3);
  for (int k = 0; k < v.cycles; ++k) {
    // Twin-cylinder lope: alternate pulses are weaker, and none is quite regular.
    const double amp = (k % 2 == 0 ? 1.0 : 0.8) * (1.0 + 0.1 * nz.white());
    const long start = static_cast<long>(k) * v.period + std::lround(nz.white() * 0.02 * v.period);
    Biquad bp = Biquad::bandPass(v.body * 2.3, kR, 1.4);
    double d1 = 1.0, d2 = 1.0, dn = 1.0;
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
  Buffer jet = b;
  Biquad hp = Biquad::highPass(1400.0, kR), lp = Biquad::lowPass(7500.0, kR);
  filterCircular(b, hp);
  filterCircular(b, lp);
  Biquad bp = Biquad::bandPass(3200.0, kR, 1.5);
  filterCircular(jet, bp);
  const double n = static_cast<double>(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const double c = i / n;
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
    addCircular(out, tick, static_cast<long>(n2.uniform() * n), 0.2f + 0.4f * n2.uniform());
  }
  normalizeRms(out, 0.14f);
  return out;
}

Buffer skidLoop() {
  const double L = 1.5;
  Buffer out = noiseLoop(L, 37);
  Biquad bp = Biquad::bandPass(1600.0, kR, 2.0);
  filterCircular(out, bp);
  normalizeRms(out, 0.12f, 1.0f);
  // The squeal: every rate below makes a whole number of cycles per loop.
  const double f0 = 820.0, fv = 6.0, depth = 25.0, fa = 14.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kR;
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
  for (size_t i = 0; i < env.size(); ++i) out[i] = lp.process(o.square(1046.5, kR)) * env[i];
  normalizePeak(out, 0.45f);
  return out;
}

// ---------------------------------------------------------------- catalogue

struct Entry {
  const char* name;
  bool loop;
  std::function<AudioClipPtr(std::string_view)> build;
};

template <class F>
std::function<AudioClipPtr(std::string_view)> mono(F f) {
  return [f](std::string_view n) { return monoClip(n, f()); };
}

const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> entries = {
      {"engine_idle", true, mono([] {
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
      {"music_menu", true, MusicLibrary::Menu},
      {"music_ride", true, MusicLibrary::Ride},
      {"jingle_win", false, MusicLibrary::WinJingle},
      {"jingle_lose", false, MusicLibrary::LoseJingle},
  };
  return entries;
}

const Entry* find(std::string_view name) {
  for (const Entry& e : catalogue())
    if (name == e.name) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- disk cache

// A clip as raw float samples behind a small header. The folder's name carries a hash
// of the generators' sources, so a build that sounds different never reads old files.
constexpr char kMagic[8] = {'R', 'R', 'P', 'C', 'M', '1', 0, 0};

struct CacheHeader {
  char magic[8];
  int32_t channels;
  int32_t frequency;
  uint64_t count;  // floats that follow
};

std::filesystem::path cacheFile(const std::filesystem::path& dir, std::string_view name) {
  return dir / (std::string(name) + ".pcm");
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void writeCached(const std::filesystem::path& dir, const AudioClip& clip) {
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file = cacheFile(dir, clip.name());
  // Copies of the game share the cache, and so may make the same clip at once.
  std::filesystem::path part = engine::ReserveTempFile(file);
  if (part.empty()) return;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    CacheHeader h{};
    std::memcpy(h.magic, kMagic, 8);
    h.channels = clip.channels();
    h.frequency = clip.frequency();
    h.count = clip.data().size();
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.data().data()),
              static_cast<std::streamsize>(clip.data().size() * sizeof(float)));
    if (!out) {
      out.close();
      std::filesystem::remove(part, ec);
      return;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

// Mapped, not read: most clips of a run are never played, and a headless run plays none
// of their samples. A file whose samples turn out damaged when first heard is made again
// (and written again) instead.
AudioClipPtr readCached(const Entry& e, const std::filesystem::path& dir) {
  if (dir.empty()) return nullptr;
  std::filesystem::path file = cacheFile(dir, e.name);
  CacheHeader h{};
  {
    engine::RegularFile in(file);
    if (!in) {
      // A folder or a FIFO there is never written over: the sound is made every time.
      if (!in.missing()) engine::Log::Error("SoundLibrary: ", in.error(), "; made instead");
      return nullptr;
    }
    if (in.size() < sizeof h || ::pread(in.fd(), &h, sizeof h, 0) != sizeof h) return nullptr;
    if (std::memcmp(h.magic, kMagic, 8) != 0 || h.channels < 1 || h.channels > 2 ||
        h.frequency != kRate || h.count > (1u << 28) ||
        h.count % static_cast<uint64_t>(h.channels) != 0 ||
        in.size() != sizeof h + h.count * sizeof(float))
      return nullptr;
  }
  auto remake = [&e, dir] {
    AudioClipPtr fresh = e.build(e.name);
    if (!fresh) return std::vector<float>();
    writeCached(dir, *fresh);
    return std::vector<float>(fresh->data().begin(), fresh->data().end());
  };
  return AudioClip::MapFile(std::string(e.name), file, sizeof h, h.count, h.channels, h.frequency,
                            remake);
}

// The cached clip, else a fresh one (then cached). Safe on any thread.
AudioClipPtr loadOrBuild(const Entry& e, const std::filesystem::path& dir) {
  if (AudioClipPtr cached = readCached(e, dir)) return cached;
  AudioClipPtr clip = e.build(e.name);
  if (clip) writeCached(dir, *clip);
  return clip;
}

// Main thread only: workers make clips from what they were given and post them back.
struct Library {
  std::filesystem::path cacheDir;
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::map<std::string, std::shared_future<AudioClipPtr>, std::less<>> pending;
};

Library& library() {
  static Library l;
  return l;
}

// Keeps the first clip made under a name (a null one warns once).
const AudioClipPtr& adopt(std::string_view name, AudioClipPtr clip) {
  Library& lib = library();
  if (auto it = lib.pending.find(name); it != lib.pending.end()) lib.pending.erase(it);
  return lib.clips.emplace(std::string(name), std::move(clip)).first->second;
}

}  // namespace

AudioClipPtr SoundLibrary::Build(std::string_view name) {
  const Entry* e = find(name);
  return e ? e->build(e->name) : nullptr;
}

AudioClipPtr SoundLibrary::Get(std::string_view name) {
  Library& lib = library();
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  AudioClipPtr clip;
  if (auto it = lib.pending.find(name); it != lib.pending.end()) {
    clip = it->second.get();  // a worker is making it already: it is the shortest way
  } else if (const Entry* e = find(name)) {
    clip = loadOrBuild(*e, lib.cacheDir);
  } else {
    engine::Log::Warning("SoundLibrary: no sound named \"", name, "\"");
  }
  return adopt(name, std::move(clip));
}

void SoundLibrary::SetCacheDir(const std::filesystem::path& dir) {
  library().cacheDir = dir.empty() ? dir : dir / ("sounds-" RR_SOUND_KEY);
}

AudioClipPtr SoundLibrary::Load(std::string_view name) {
  const Entry* e = find(name);
  return e ? loadOrBuild(*e, library().cacheDir) : nullptr;
}

std::filesystem::path SoundLibrary::DefaultCacheDir() {
  return engine::StorageFolders::current().cacheDir();
}

namespace {
// Without worker threads the main thread makes the clips one a frame, in the catalogue's
// order, across scene loads; a clip heard before its turn is made when heard.
class OneClipAFrame final : public engine::EngineModule {
 public:
  static OneClipAFrame& get() {
    static OneClipAFrame& m = *new OneClipAFrame;  // the world may call it to the end
    return m;
  }
  void Start() {
    next_ = 0;
    if (registered_) return;
    registered_ = true;
    engine::World::AddModule(this);
  }
  void OnFrameBegin() override {
    while (next_ < catalogue().size()) {
      std::string_view name = catalogue()[next_++].name;
      if (library().clips.count(name)) continue;
      SoundLibrary::Get(name);
      return;
    }
  }

 private:
  std::size_t next_ = catalogue().size();
  bool registered_ = false;
};
}  // namespace

void SoundLibrary::PreloadInBackground() {
  if (!engine::Backend::current().threads) return OneClipAFrame::get().Start();
  Library& lib = library();
  for (const Entry& e : catalogue()) {
    if (lib.clips.count(e.name) || lib.pending.count(e.name)) continue;
    // The library lasts as long as the program: its clips are posted for nobody else.
    auto make = [&e, dir = lib.cacheDir] {
      AudioClipPtr clip = loadOrBuild(e, dir);
      engine::MainThreadQueue::Post([name = e.name, clip] { adopt(name, clip); });
      return clip;
    };
    lib.pending.emplace(std::string(e.name), std::async(std::launch::async, std::move(make)));
  }
}

void SoundLibrary::WaitForBackground() {
  std::vector<std::string> names;
  for (auto& [name, f] : library().pending) names.push_back(name);
  for (const std::string& n : names) Get(n);
}

const std::vector<std::string>& SoundLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : catalogue()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

bool SoundLibrary::IsLoop(std::string_view name) {
  const Entry* e = find(name);
  return e && e->loop;
}

void SoundLibrary::Preload() {
  for (const std::string& n : Names()) Get(n);
}

}  // namespace rr
