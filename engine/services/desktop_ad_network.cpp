/*
 * Simulates an advertising network in process: adverts load, show, pay, reward and close on a
 * clock that frames advance, with faults and missing fill drawn from a seeded generator. Handles
 * held by the game forward to the network, which keeps each advert's state in a shared Slot.
 * Requests put timers on the clock under one mutex; due timers change the slots and queue
 * notifications, which workLocked delivers with the mutex released. That work happens on the
 * network's own thread or, without threads, inside waitIdle. In lockstep the thread works only
 * while waitIdle holds its gate open.
 */
#include "engine/services/desktop_ad_network.h"

#include <algorithm>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/platform/backend.h"
#include "engine/platform/settings.h"
#include "engine/services/ad_overlay.h"

namespace engine {

namespace {

struct FaultName {
  AdFault fault;
  const char* name;
};
constexpr FaultName kFaultNames[] = {
    {AdFault::FailLoad, "failLoad"},
    {AdFault::FailShow, "failShow"},
    {AdFault::Duplicate, "duplicate"},
    {AdFault::RewardAfterClose, "rewardAfterClose"},
    {AdFault::CloseWithoutReward, "closeWithoutReward"},
};

// A banner never goes through the network's show(), so only a failed load suits it, and the two
// reward faults need a rewarded advert.
bool fits(AdFault fault, AdFormat format) {
  switch (fault) {
    case AdFault::FailLoad:
      return true;
    case AdFault::FailShow:
    case AdFault::Duplicate:
      return format != AdFormat::Banner;
    case AdFault::RewardAfterClose:
    case AdFault::CloseWithoutReward:
      return format == AdFormat::Rewarded;
  }
  return false;
}

// FailLoad is decided in finishLoad; this keeps it out of the faults show() draws from.
bool isShowFault(AdFault fault) {
  return fault != AdFault::FailLoad;
}

// A missing key or one of another type gives the fallback instead of a conversion, so settings can
// be read before DefineSettings has run.
double readFloat(const char* key, double fallback) {
  return Settings::defined(key) && Settings::typeOf(key) == Settings::Type::Float
             ? Settings::getFloat(key)
             : fallback;
}
bool readBool(const char* key, bool fallback) {
  return Settings::defined(key) && Settings::typeOf(key) == Settings::Type::Bool
             ? Settings::getBool(key)
             : fallback;
}
std::string readString(const char* key, const std::string& fallback) {
  return Settings::defined(key) && Settings::typeOf(key) == Settings::Type::String
             ? Settings::getString(key)
             : fallback;
}

const char* formatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "?";
}

}  // namespace

const char* AdFaultName(AdFault fault) {
  for (const auto& f : kFaultNames)
    if (f.fault == fault) return f.name;
  return "?";
}

// An unknown name leaves `out` untouched.
bool ParseAdFault(const std::string& name, AdFault& out) {
  for (const auto& f : kFaultNames)
    if (name == f.name) {
      out = f.fault;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------------
// The shared state of one advert. Everything but the handle's own unit id is guarded by
// the network's mutex.

struct DesktopAdNetwork::Slot {
  // load() leads to Loading, and finishLoad to Loaded or FailedToLoad, from where load() may be
  // called again. show() accepts only Loaded and goes to Showing, or straight to Closed for an
  // injected failure. Those last two refuse another load, so a full-screen advert is used once. A
  // visible banner simply stays Loaded.
  enum class Phase { New, Loading, Loaded, FailedToLoad, Showing, Closed };
  AdFormat format;
  std::string unitId;
  Phase phase = Phase::New;
  // Timers and notifications already queued for a destroyed slot are not searched out; workLocked
  // drops them when it reaches them.
  bool destroyed = false;
  // Goes up with each load(), so the timer of a superseded request can tell that it is stale.
  uint64_t loadId = 0;
  Handlers on;
  // The current show.
  uint64_t showId = 0;
  double shownAt = 0;
  // The countdown has run out. This holds even when a reward fault delays or withholds the
  // notification.
  bool earned = false;
  bool duplicate = false;
  bool rewardAfterClose = false;
  bool closeWithoutReward = false;
  int advert = 0;
  // Banner.
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool hidden = false;  // asked to hide
};

// Handles: what the game holds. They forward to the network and destroy their slot on
// release; the three kinds differ only in the notifications they carry and in show.
template <class Base>
class DesktopAdNetwork::Handle : public Base {
 public:
  Handle(DesktopAdNetwork& n, std::shared_ptr<Slot> s) : net_(n), slot_(std::move(s)) {}
  ~Handle() override { Handle::destroy(); }
  const std::string& unitId() const override { return slot_->unitId; }
  void load(const AdRequest&) override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    net_.load(slot_);
  }
  bool isLoaded() const override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    return slot_->phase == Slot::Phase::Loaded && !slot_->destroyed;
  }
  void destroy() override {
    // A handle may outlive the network, whose destructor clears alive_; after that net_ must not
    // be touched.
    if (alive_) net_.destroy(slot_);
  }

 protected:
  // The notifications every kind has; the caller holds the network's lock.
  template <class L>
  void listen(L& l) {
    // workLocked copies the handlers just before each call, so a new listener also receives
    // notifications that were queued before it was set.
    slot_->on.onLoaded = std::move(l.onLoaded);
    slot_->on.onFailedToLoad = std::move(l.onFailedToLoad);
    slot_->on.onOpened = std::move(l.onOpened);
    slot_->on.onClosed = std::move(l.onClosed);
    slot_->on.onPaid = std::move(l.onPaid);
  }

  DesktopAdNetwork& net_;
  std::shared_ptr<Slot> slot_;
};

class DesktopAdNetwork::Interstitial : public Handle<InterstitialAd> {
 public:
  using Handle::Handle;
  void setListener(Listener l) override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    listen(l);
    slot_->on.onFailedToShow = std::move(l.onFailedToShow);
  }
  void show() override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    net_.show(slot_);
  }
};

class DesktopAdNetwork::Rewarded : public Handle<RewardedAd> {
 public:
  using Handle::Handle;
  void setListener(Listener l) override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    listen(l);
    slot_->on.onFailedToShow = std::move(l.onFailedToShow);
    slot_->on.onReward = std::move(l.onUserEarnedReward);
  }
  void show() override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    net_.show(slot_);
  }
};

class DesktopAdNetwork::Banner : public Handle<BannerView> {
 public:
  using Handle::Handle;
  // Size and position are read without the lock because createBanner sets them before the handle
  // exists and nothing here changes them afterwards.
  AdSize size() const override { return slot_->size; }
  AdPosition position() const override { return slot_->position; }
  void setListener(Listener l) override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    listen(l);
  }
  void show() override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    // Only the flag changes; screen() reports the banner once it is Loaded as well, so a call made
    // before the load ends still counts.
    slot_->hidden = false;
  }
  void hide() override {
    std::lock_guard<std::mutex> lock(net_.mutex_);
    slot_->hidden = true;
  }
};

// ---------------------------------------------------------------------------------------

AdNetwork& AdNetwork::instance() {
  return DesktopAdNetwork::instance();
}

const AdNetwork::SampleUnitIds& AdNetwork::sampleUnitIds() {
  static const SampleUnitIds ids{
      "rr-pub-0000000000000000/1000000001",
      "rr-pub-0000000000000000/1000000002",
      "rr-pub-0000000000000000/1000000003",
      "rr-pub-0000000000000000/1000000004",
  };
  return ids;
}

// Accepts PUBLISHER/SLOT, the publisher made of letters, digits and hyphens with at least one
// digit, the slot of 1 to 20 digits. In "rr-pub-0000000000000000/1000000001" the slash is at 23
// and the length 34, which leaves a slot of 10 digits. "abc/1" fails for want of a digit before
// the slash.
bool AdNetwork::isWellFormedUnitId(const std::string& id) {
  size_t slash = id.find('/');
  if (slash == std::string::npos || slash == 0) return false;
  bool digit = false;
  for (size_t i = 0; i < slash; ++i) {
    char c = id[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return false;
  }
  size_t slot = id.size() - slash - 1;
  if (!digit || slot == 0 || slot > 20) return false;
  // A second slash is caught here, since it is not a digit.
  return std::all_of(id.begin() + slash + 1, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DesktopAdNetwork& DesktopAdNetwork::instance() {
  static DesktopAdNetwork network;
  return network;
}

void DesktopAdNetwork::DefineSettings() {
  // A key that is already defined keeps its definition, so calling this again changes nothing.
  auto def = [](const char* key, auto... value) {
    if (!Settings::defined(key)) Settings::define(key, value...);
  };
  def("ads.latency", 0.5f, 0.0f, 60.0f);
  def("ads.fillRate", 1.0f, 0.0f, 1.0f);
  def("ads.durationScale", 1.0f, 0.0f, 100.0f);
  def("ads.lockstep", true);
  def("ads.viewer.mode", std::string("auto"));
  def("ads.viewer.rewarded", std::string("watch"));
  def("ads.viewer.interstitialCloseAfter", 2.0f, 0.0f, 600.0f);
  def("ads.faults", std::vector<std::string>{});
  def("ads.faultRate", 1.0f, 0.0f, 1.0f);
  // 0: the game's own seed of the launch.
  def("ads.seed", 0, 0, std::numeric_limits<int>::max());
}

DesktopAdNetwork::DesktopAdNetwork() {
  alive_ = true;
  adverts_ = {{Application::productName, "New levels to ride"}};
  applySettings();
  World::AddModule(this);
  MainThreadQueue::AddPacer(this);
  AdOverlay::EnsureRegistered();
  threaded_ = Backend::current().threads;
  // Started last, once the adverts and the configuration that run() works with are in place.
  if (threaded_) thread_ = std::thread([this] { run(); });
}

DesktopAdNetwork::~DesktopAdNetwork() {
  // From here on, handles that are released later leave the network alone.
  alive_ = false;
  MainThreadQueue::RemovePacer(this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the thread cannot miss it between testing its condition and going to
    // sleep. Notifications still queued are not delivered.
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DesktopAdNetwork::applySettings() {
  Config c;
  c.latency = readFloat("ads.latency", c.latency);
  c.fillRate = readFloat("ads.fillRate", c.fillRate);
  c.durationScale = readFloat("ads.durationScale", c.durationScale);
  // Without a thread of its own the network works as frames begin, as in lockstep.
  c.lockstep = (readBool("ads.lockstep", true) && Application::isHeadless) || !threaded_;
  std::string viewer = readString("ads.viewer.mode", "auto");
  if (viewer != "auto" && viewer != "scripted" && viewer != "player")
    Log::Error("ads.viewer.mode: \"", viewer, "\" is not auto, scripted or player; using auto");
  // "auto" gives a scripted viewer only in a headless run, and a misspelt mode acts the same way.
  // "player" leaves closing to close() and finish() even when headless.
  c.scriptedViewer = viewer == "scripted" || (viewer != "player" && Application::isHeadless);
  std::string rewarded = readString("ads.viewer.rewarded", "watch");
  if (rewarded != "watch" && rewarded != "closeEarly")
    Log::Error("ads.viewer.rewarded: \"", rewarded, "\" is not watch or closeEarly");
  c.viewerClosesEarly = rewarded == "closeEarly";
  c.interstitialCloseAfter =
      readFloat("ads.viewer.interstitialCloseAfter", c.interstitialCloseAfter);
  if (Settings::defined("ads.faults") &&
      Settings::typeOf("ads.faults") == Settings::Type::StringList) {
    // Unknown names are reported and left out while the rest still apply. A name listed twice is
    // kept twice and so is drawn twice as often in show().
    for (const std::string& name : Settings::getStringList("ads.faults")) {
      AdFault f;
      if (ParseAdFault(name, f))
        c.faults.push_back(f);
      else
        Log::Error("ads.faults: unknown fault \"", name, "\"");
    }
  }
  c.faultRate = readFloat("ads.faultRate", c.faultRate);
  int seed = Settings::defined("ads.seed") && Settings::typeOf("ads.seed") == Settings::Type::Int
                 ? Settings::getInt("ads.seed")
                 : 0;
  // The settings are gathered without the lock and put in place in one step, so the network thread
  // never works from a half-read configuration.
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = std::move(c);
  // Without a seed of its own the network draws from the launch's, so one seed repeats a
  // whole run.
  rng_.seed(seed != 0 ? static_cast<uint32_t>(seed) : Random::seed());
}

void DesktopAdNetwork::reset() {
  // Holds the slots until after the lock is released. Letting go of the last reference destroys
  // the handlers and whatever they captured, possibly handles whose destructors lock the same
  // mutex.
  std::vector<std::shared_ptr<Slot>> live;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Whatever is being delivered finishes first: its handlers may belong to objects
    // that are about to go.
    idle_.wait(lock, [&] { return !busy_ || onNetwork(); });
    for (auto& [key, t] : timers_)
      if (t.slot) live.push_back(t.slot);
    for (auto& d : outbox_)
      if (d.slot) live.push_back(d.slot);
    if (fullScreen_) live.push_back(fullScreen_);
    for (auto& w : banners_)
      if (auto b = w.lock()) live.push_back(b);
    // Handles the game still holds keep their slots; the mark makes their later load() and show()
    // calls do nothing.
    for (auto& s : live) s->destroyed = true;
    timers_.clear();
    outbox_.clear();
    injected_.clear();
    fullScreen_.reset();
    banners_.clear();
    // The clock can go back to zero only because the timers, whose due times were on the old
    // clock, have just been cleared.
    clock_ = 0;
    stats_ = Stats{};
    requestConfiguration_ = AdRequestConfiguration{};
  }
  // Takes the mutex itself, so it runs after the block above has released it. It also seeds the
  // generator again, which makes the draws after a reset repeatable.
  applySettings();
}

void DesktopAdNetwork::OnReset() {
  reset();
}

void DesktopAdNetwork::OnFrameBegin() {
  advance(Time::unscaledDeltaTime);
}

void DesktopAdNetwork::AwaitDue() {
  // Copied out under the lock, because waitIdle locks the same mutex, which is not recursive.
  bool lockstep;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lockstep = config_.lockstep;
  }
  if (lockstep) waitIdle();
}

void DesktopAdNetwork::advance(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  bool due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ += seconds;
    // Timers are ordered by due time, so looking at the first is enough.
    due = !timers_.empty() && timers_.begin()->first.first <= clock_;
  }
  // Waking the thread every frame for nothing was a fifth of a headless ride's time.
  if (due) wake_.notify_all();
}

double DesktopAdNetwork::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_;
}

void DesktopAdNetwork::waitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A handler that waited here would be waiting for its own delivery to end.
  if (onNetwork()) return;
  // Idle means nothing is being delivered, no timer is due at the present clock and no
  // notification is queued. Timers due later do not count.
  auto idle = [&] {
    bool due = !timers_.empty() && timers_.begin()->first.first <= clock_;
    return !busy_ && !due && outbox_.empty();
  };
  if (idle()) return;  // nothing to let through the gate
  // Without a thread the caller does the work itself, and repeats it because handlers may queue
  // more.
  if (!threaded_) {
    while (!idle()) workLocked(lock);
    return;
  }
  // A count and not a flag, so that one waiter leaving does not shut the gate on another.
  ++gateOpen_;
  wake_.notify_all();
  idle_.wait(lock, idle);
  --gateOpen_;
}

DesktopAdNetwork::Stats DesktopAdNetwork::stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

void DesktopAdNetwork::setHouseAdverts(std::vector<HouseAdvert> adverts) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty list keeps the present adverts; the rotation starts over either way.
  if (!adverts.empty()) adverts_ = std::move(adverts);
  nextAdvert_ = 0;
}

std::vector<DesktopAdNetwork::HouseAdvert> DesktopAdNetwork::houseAdverts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return adverts_;
}

void DesktopAdNetwork::injectFault(AdFault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Each entry is used up by one advert, so injecting a fault twice affects two of them.
  injected_.push_back(fault);
}

void DesktopAdNetwork::clearInjectedFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  injected_.clear();
}

// --- the SDK surface --------------------------------------------------------------------

void DesktopAdNetwork::initialize(std::function<void(const AdInitStatus&)> onComplete) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The completion belongs to no slot, so destroying an advert cannot cancel it; reset() drops it
  // with the other timers.
  at(config_.latency, nullptr, [this, cb = std::move(onComplete)] {
    notify(nullptr, [cb](const Handlers&) {
      if (cb) cb(AdInitStatus{true, "Desktop ad network ready"});
    });
  });
}

void DesktopAdNetwork::setRequestConfiguration(const AdRequestConfiguration& configuration) {
  for (const std::string& id : configuration.testDeviceIds) {
    bool hex = id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                 return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
               });
    // A malformed id only brings a warning; the configuration is stored all the same.
    if (!hex && id != AdRequestConfiguration::kSimulatorDeviceId)
      Log::Warning("ad network: test device id \"", id,
                   "\" is not 32 upper-case hexadecimal characters");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  requestConfiguration_ = configuration;
}

AdRequestConfiguration DesktopAdNetwork::requestConfiguration() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestConfiguration_;
}

std::shared_ptr<DesktopAdNetwork::Slot> DesktopAdNetwork::makeSlot(AdFormat format,
                                                                   const std::string& unitId) {
  auto s = std::make_shared<Slot>();
  s->format = format;
  s->unitId = unitId;
  return s;
}

std::unique_ptr<InterstitialAd> DesktopAdNetwork::createInterstitial(const std::string& unitId) {
  return std::make_unique<Interstitial>(*this, makeSlot(AdFormat::Interstitial, unitId));
}

std::unique_ptr<RewardedAd> DesktopAdNetwork::createRewarded(const std::string& unitId) {
  return std::make_unique<Rewarded>(*this, makeSlot(AdFormat::Rewarded, unitId));
}

std::unique_ptr<BannerView> DesktopAdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
  auto s = makeSlot(AdFormat::Banner, unitId);
  s->size = size;
  s->position = position;
  std::lock_guard<std::mutex> lock(mutex_);
  // The list holds weak references, so it does not keep released banners alive. Their dead entries
  // are swept out here, whenever a new banner is made.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [](const std::weak_ptr<Slot>& w) { return w.expired(); }),
                 banners_.end());
  banners_.push_back(s);
  return std::make_unique<Banner>(*this, s);
}

// --- work under the lock -------------------------------------------------------------------

void DesktopAdNetwork::at(double delay, std::shared_ptr<Slot> slot, std::function<void()> fn) {
  // The key is the due time and a running number: timers due at the same moment run in the order
  // they were scheduled. The caller holds the lock.
  timers_.emplace(std::make_pair(clock_ + scaled(delay), timerSeq_++),
                  Timer{std::move(slot), std::move(fn)});
  wake_.notify_all();
}

void DesktopAdNetwork::notify(const std::shared_ptr<Slot>& slot,
                              std::function<void(const Handlers&)> call) {
  // During a show with the Duplicate fault each notification is queued twice, so opened, paid,
  // reward and closed all arrive doubled. Handlers are never called from here, because the caller
  // holds the mutex and a handler may call back into the network.
  int times = slot && slot->duplicate ? 2 : 1;
  for (int i = 0; i < times; ++i) outbox_.push_back({slot, call});
  wake_.notify_all();
}

bool DesktopAdNetwork::takeFault(AdFault fault, AdFormat format) {
  // A fault that does not suit the format stays queued: an injected RewardAfterClose passes over
  // an interstitial and waits for the next rewarded advert.
  if (!fits(fault, format)) return false;
  auto it = std::find(injected_.begin(), injected_.end(), fault);
  if (it != injected_.end()) {
    injected_.erase(it);
    return true;
  }
  return false;
}

// The caller holds the lock, as the request configuration is read. Only the simulator's id in the
// device list marks an advert as a test; other listed devices do not.
bool DesktopAdNetwork::isTestAd(const Slot& slot) const {
  const auto& ids = sampleUnitIds();
  if (slot.unitId == ids.interstitial || slot.unitId == ids.rewarded || slot.unitId == ids.banner ||
      slot.unitId == ids.appOpen)
    return true;
  const auto& devices = requestConfiguration_.testDeviceIds;
  return std::find(devices.begin(), devices.end(), AdRequestConfiguration::kSimulatorDeviceId) !=
         devices.end();
}

void DesktopAdNetwork::load(const std::shared_ptr<Slot>& slot) {
  if (slot->destroyed) return;
  if (slot->phase == Slot::Phase::Showing || slot->phase == Slot::Phase::Closed) {
    Log::Warning("ad network: a ", formatName(slot->format),
                 " advert that has been shown cannot load again");
    return;
  }
  slot->phase = Slot::Phase::Loading;
  // Loading again before the first answer makes this 2, so the timer carrying 1 finds a mismatch
  // and does nothing. The slot therefore gets one answer, though both requests are counted.
  uint64_t id = ++slot->loadId;
  ++stats_.loadsRequested;
  at(config_.latency, slot, [this, slot, id] {
    if (!slot->destroyed && slot->loadId == id) finishLoad(slot);
  });
}

void DesktopAdNetwork::finishLoad(const std::shared_ptr<Slot>& slot) {
  std::string error;
  if (slot->unitId.empty()) {
    error = "Ad unit id is empty";
  } else if (!isWellFormedUnitId(slot->unitId)) {
    error = "Invalid ad unit id \"" + slot->unitId + "\" (expected publisher/slot)";
  } else {
    // Reached only for a well-formed id, so a bad id does not use up an injected fault. An
    // injected fault applies regardless of faultRate, which governs the configured ones. A fill
    // rate of 1 skips its draw; at 0.25 a draw of 0.30 means no fill and one of 0.10 fills.
    bool fault = takeFault(AdFault::FailLoad, slot->format);
    if (!fault && std::find(config_.faults.begin(), config_.faults.end(), AdFault::FailLoad) !=
                      config_.faults.end())
      fault = std::uniform_real_distribution<double>(0, 1)(rng_) < config_.faultRate;
    // Test adverts go short at the fill rate too: every request of the game carries the
    // test-device mark, and a rate that spared them would never apply.
    if (fault)
      error = "Internal error (injected fault)";
    else if (config_.fillRate < 1 &&
             std::uniform_real_distribution<double>(0, 1)(rng_) >= config_.fillRate)
      error = "No fill";
  }
  if (!error.empty()) {
    slot->phase = Slot::Phase::FailedToLoad;
    ++stats_.failedToLoad;
    notify(slot, [error](const Handlers& h) {
      if (h.onFailedToLoad) h.onFailedToLoad(error);
    });
    return;
  }
  slot->phase = Slot::Phase::Loaded;
  ++stats_.loaded;
  notify(slot, [](const Handlers& h) {
    if (h.onLoaded) h.onLoaded();
  });
  // A banner counts as seen as soon as it loads, unless it was hidden. Showing a hidden one later
  // sends no paid notification.
  if (slot->format == AdFormat::Banner && !slot->hidden)
    notify(slot, [](const Handlers& h) {
      if (h.onPaid) h.onPaid(AdValue{1200, "USD", 1});
    });
}

void DesktopAdNetwork::show(const std::shared_ptr<Slot>& slot) {
  if (slot->destroyed) return;
  auto fail = [&](std::string error) {
    ++stats_.failedToShow;
    notify(slot, [error](const Handlers& h) {
      if (h.onFailedToShow) h.onFailedToShow(error);
    });
  };
  // These two refusals leave the phase alone, so an advert turned away because another is up stays
  // Loaded and can be shown later.
  if (slot->phase != Slot::Phase::Loaded) return fail("The advert is not ready");
  if (fullScreen_) return fail("Another full-screen advert is showing");

  // Faults of this show: one injected, else one of the configured ones at the fault rate.
  slot->duplicate = slot->rewardAfterClose = slot->closeWithoutReward = false;
  // Injected faults are tried in the order of this list, not the order they were queued. The first
  // that fits is taken and the others wait for later shows.
  AdFault fault{};
  bool faulty = false;
  for (AdFault f : {AdFault::FailShow, AdFault::Duplicate, AdFault::RewardAfterClose,
                    AdFault::CloseWithoutReward})
    if (!faulty && takeFault(f, slot->format)) {
      fault = f;
      faulty = true;
    }
  if (!faulty) {
    // One draw decides whether there is a fault at all, a second picks evenly among those that
    // suit the format. With no candidates nothing is drawn, so the generator's sequence is left as
    // it was.
    std::vector<AdFault> options;
    for (AdFault f : config_.faults)
      if (isShowFault(f) && fits(f, slot->format)) options.push_back(f);
    if (!options.empty() &&
        std::uniform_real_distribution<double>(0, 1)(rng_) < config_.faultRate) {
      fault = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng_)];
      faulty = true;
    }
  }
  if (faulty && fault == AdFault::FailShow) {
    // The failed advert is spent: load() refuses a closed one, so the game has to create another.
    slot->phase = Slot::Phase::Closed;
    return fail("Internal error (injected fault)");
  }
  if (faulty) {
    slot->duplicate = fault == AdFault::Duplicate;
    slot->rewardAfterClose = fault == AdFault::RewardAfterClose;
    slot->closeWithoutReward = fault == AdFault::CloseWithoutReward;
  }

  slot->phase = Slot::Phase::Showing;
  slot->showId = nextShowId_++;
  slot->shownAt = clock_;
  slot->earned = false;
  // Takes the house adverts in turn: with three of them the indices run 0, 1, 2, 0.
  slot->advert = adverts_.empty() ? 0 : nextAdvert_++ % static_cast<int>(adverts_.size());
  fullScreen_ = slot;
  ++stats_.shown;
  notify(slot, [](const Handlers& h) {
    if (h.onOpened) h.onOpened();
  });
  AdValue paid{slot->format == AdFormat::Rewarded ? 25000 : 9000, "USD", 1};
  notify(slot, [paid](const Handlers& h) {
    if (h.onPaid) h.onPaid(paid);
  });

  // The timers below compare this id before acting, so one that outlives its show does nothing.
  uint64_t showId = slot->showId;
  if (slot->format == AdFormat::Rewarded) {
    at(kRewardedSeconds, slot, [this, slot, showId] { countdownEnded(slot, showId); });
    // Closing early empties fullScreen_, so a countdown that ends afterwards finds its show over
    // and earns nothing.
    if (config_.scriptedViewer && config_.viewerClosesEarly)
      at(1.0, slot, [this, slot, showId] {
        if (fullScreen_ == slot && slot->showId == showId) closeLocked();
      });
  } else if (config_.scriptedViewer) {
    // closeLocked refuses an interstitial before it is closable and nothing would try again, so
    // the scripted close is never set earlier than that.
    double after = std::max(config_.interstitialCloseAfter, kInterstitialClosableAfter);
    at(after, slot, [this, slot, showId] {
      if (fullScreen_ == slot && slot->showId == showId) closeLocked();
    });
  }
}

void DesktopAdNetwork::countdownEnded(const std::shared_ptr<Slot>& slot, uint64_t showId) {
  // Reached from the timer and from finish(); the earned test keeps a second arrival from counting
  // the reward twice.
  if (fullScreen_ != slot || slot->showId != showId || slot->earned) return;
  slot->earned = true;
  ++stats_.rewards;
  // Normally the reward is queued before the close. RewardAfterClose leaves it to closeLocked, and
  // CloseWithoutReward drops it, although stats_.rewards has counted it by now.
  if (!slot->rewardAfterClose && !slot->closeWithoutReward)
    notify(slot, [](const Handlers& h) {
      if (h.onReward) h.onReward(AdReward{"coins", 1});
    });
  if (config_.scriptedViewer && !config_.viewerClosesEarly) closeLocked();
}

bool DesktopAdNetwork::closeLocked() {
  // A copy of its own, because fullScreen_ is reset below while the slot is still needed.
  std::shared_ptr<Slot> slot = fullScreen_;
  if (!slot) return false;
  // The clock is a sum of frame times, so rounding can leave the difference slightly short of the
  // limit. The small tolerance keeps a close that is exactly on time from being refused.
  if (slot->format == AdFormat::Interstitial &&
      clock_ - slot->shownAt + 1e-9 < scaled(kInterstitialClosableAfter))
    return false;
  slot->phase = Slot::Phase::Closed;
  fullScreen_.reset();
  ++stats_.closes;
  notify(slot, [](const Handlers& h) {
    if (h.onClosed) h.onClosed();
  });
  if (slot->earned && slot->rewardAfterClose)
    notify(slot, [](const Handlers& h) {
      if (h.onReward) h.onReward(AdReward{"coins", 1});
    });
  return true;
}

bool DesktopAdNetwork::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closeLocked();
}

bool DesktopAdNetwork::finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<Slot> slot = fullScreen_;
  if (!slot) return false;
  if (slot->format == AdFormat::Rewarded) {
    countdownEnded(slot, slot->showId);
  } else {
    // As if the viewer had waited until the close control appeared.
    slot->shownAt = std::min(slot->shownAt, clock_ - scaled(kInterstitialClosableAfter));
  }
  // With a scripted viewer who watches to the end, countdownEnded has already closed the advert.
  // Closing only if it is still up avoids a second attempt.
  if (fullScreen_ == slot) closeLocked();
  return true;
}

bool DesktopAdNetwork::pressBanner() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the first visible banner in order of creation is pressed, the same one screen() reports.
  for (auto& w : banners_) {
    auto b = w.lock();
    if (!b || b->destroyed || b->hidden || b->phase != Slot::Phase::Loaded) continue;
    notify(b, [](const Handlers& h) {
      if (h.onOpened) h.onOpened();
    });
    notify(b, [](const Handlers& h) {
      if (h.onClosed) h.onClosed();
    });
    return true;
  }
  return false;
}

DesktopAdNetwork::ScreenState DesktopAdNetwork::screen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  ScreenState s;
  if (const Slot* f = fullScreen_.get()) {
    s.fullScreen =
        f->format == AdFormat::Rewarded ? FullScreen::Rewarded : FullScreen::Interstitial;
    // Turns clock time back into the advert's own seconds: at a durationScale of 2, 10 seconds on
    // the clock are reported as 5. A scale of 0 counts as 1 to avoid dividing by zero.
    double scale = config_.durationScale > 0 ? config_.durationScale : 1.0;
    s.secondsShown = (clock_ - f->shownAt) / scale;
    s.rewardEarned = f->earned;
    if (f->format == AdFormat::Rewarded) {
      s.secondsLeft = f->earned ? 0.0 : std::max(0.0, kRewardedSeconds - s.secondsShown);
      // A rewarded advert can be closed at any time; closing before the countdown ends forfeits
      // the reward.
      s.closable = true;
    } else {
      s.closable = clock_ - f->shownAt + 1e-9 >= scaled(kInterstitialClosableAfter);
    }
    s.testAd = isTestAd(*f);
    s.advert = f->advert;
  }
  for (const auto& w : banners_) {
    auto b = w.lock();
    if (b && !b->destroyed && !b->hidden && b->phase == Slot::Phase::Loaded) {
      s.bannerVisible = true;
      s.bannerSize = b->size;
      s.bannerPosition = b->position;
      // A full-screen advert's test mark takes precedence; the banner sets it only when nothing
      // covers the screen.
      if (!s.testAd && s.fullScreen == FullScreen::None) s.testAd = isTestAd(*b);
      break;
    }
  }
  return s;
}

void DesktopAdNetwork::destroy(const std::shared_ptr<Slot>& slot) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (slot->destroyed) return;
  slot->destroyed = true;
  // Frees the screen for another advert at once. No closed notification follows, since the slot
  // now counts as destroyed.
  if (fullScreen_ == slot) fullScreen_.reset();
  // A handler of this advert may be running right now; its owner is about to go.
  if (!onNetwork()) idle_.wait(lock, [&] { return delivering_ != slot.get(); });
}

// --- the network thread ------------------------------------------------------------------

bool DesktopAdNetwork::onNetwork() const {
  // Without a thread, busy_ means that workLocked is further up the caller's own stack, so waiting
  // for it to finish would never end.
  return threaded_ ? std::this_thread::get_id() == thread_.get_id() : busy_;
}

void DesktopAdNetwork::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] {
      if (stop_) return true;
      // In lockstep, due work stays put until some waitIdle call opens the gate, so handlers do
      // not run at arbitrary moments of a frame.
      if (config_.lockstep && gateOpen_ == 0) return false;
      return !outbox_.empty() || (!timers_.empty() && timers_.begin()->first.first <= clock_);
    });
    if (stop_) return;
    workLocked(lock);
  }
}

void DesktopAdNetwork::workLocked(std::unique_lock<std::mutex>& lock) {
  // Stays set while the lock is released for a handler, so that waitIdle and reset() do not take
  // the pause for idleness.
  busy_ = true;
  while (!timers_.empty() && timers_.begin()->first.first <= clock_) {
    // Moved out and erased before it runs, because the function may add timers itself. It runs
    // with the lock held.
    Timer t = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    if (!t.slot || !t.slot->destroyed) t.fn();
  }
  // The timers ran first, so what they queued goes out in this round. Swapping the outbox leaves
  // handlers free to queue more during delivery; that waits for the next round.
  std::vector<Delivery> batch;
  batch.swap(outbox_);
  for (Delivery& d : batch) {
    if (d.slot && d.slot->destroyed) continue;
    ++stats_.notifications;
    // Names the slot whose handler is running while the lock is released, which destroy() on
    // another thread watches.
    delivering_ = d.slot.get();
    // The handlers as they are now: the main thread may replace them meanwhile.
    Handlers h = d.slot ? d.slot->on : Handlers{};
    lock.unlock();
    d.call(h);
    lock.lock();
    delivering_ = nullptr;
    // Signalled after each delivery and not just at the end, so destroy() waits for one handler
    // and not for the whole batch.
    idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine
