#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/main_thread_queue.h"
#include "engine/services/ad_network.h"

namespace engine {

// Ways real networks misbehave, injected on purpose.
enum class AdFault {
  FailLoad,            // the load fails
  FailShow,            // the show fails
  Duplicate,           // every notification of the shown advert comes twice
  RewardAfterClose,    // the reward of a watched video arrives after its close
  CloseWithoutReward,  // a watched video closes without its reward
};
const char* AdFaultName(AdFault fault);
// "failLoad", "failShow", "duplicate", "rewardAfterClose", "closeWithoutReward".
bool ParseAdFault(const std::string& name, AdFault& out);

// The ad network of desktop builds. Loads take a latency and fill at a rate; full-screen
// adverts are house adverts drawn over the game (AdOverlay): an interstitial the viewer
// may close after 2 s, a rewarded video with a 5 s countdown that grants its reward only
// when it runs out, and a banner strip. Its clock is the engine's unscaled time: the main
// loop advances it each frame, so a headless run sees adverts last as many frame seconds
// as a windowed one. Notifications come from its own thread.
//
// Lockstep (headless runs, unless ads.lockstep is false): the network thread works only
// while the main-thread queue waits for it before it drains (and in waitIdle), so a run
// faster than real time sees every notification in the frame it is due, the same on every
// run. Otherwise (windowed, or stress tests) it runs free, as real SDKs do. On a platform
// without threads there is no network thread: the main thread does its work in lockstep,
// as frames begin.
//
// Headless (or with ads.viewer.mode "scripted") a scripted viewer watches: it closes
// interstitials after ads.viewer.interstitialCloseAfter seconds and watches rewarded
// videos to the end (ads.viewer.rewarded "watch") or closes them after 1 s ("closeEarly").
// Settings, all read again by applySettings():
//   ads.latency (s, 0.5), ads.fillRate (0..1, 1), ads.durationScale (every latency and
//   countdown is multiplied by it; 0 makes adverts instant, 1), ads.lockstep (true),
//   ads.viewer.mode ("auto" = scripted when headless, "scripted", "player"),
//   ads.viewer.rewarded, ads.viewer.interstitialCloseAfter (2), ads.faults (fault names
//   applied at random), ads.faultRate (chance per load or show that one of them applies,
//   1), ads.seed (0: the seed of the launch's Random).
class DesktopAdNetwork : public AdNetwork, public EngineModule, public MainThreadQueue::Pacer {
 public:
  static DesktopAdNetwork& instance();
  // Defines the ads.* keys above that are not defined yet.
  static void DefineSettings();

  static constexpr double kRewardedSeconds = 5.0;
  static constexpr double kInterstitialClosableAfter = 2.0;

  void initialize(std::function<void(const AdInitStatus&)> onComplete) override;
  void setRequestConfiguration(const AdRequestConfiguration& configuration) override;
  AdRequestConfiguration requestConfiguration() const override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  std::unique_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;

  // Main thread. Reads the ads.* settings; undefined keys keep their defaults.
  void applySettings();

  enum class FullScreen { None, Interstitial, Rewarded };
  // What the player sees, for drawing and for the script driver.
  struct ScreenState {
    FullScreen fullScreen = FullScreen::None;
    double secondsShown = 0;  // network seconds since it opened, unscaled
    double secondsLeft = 0;   // rewarded countdown; 0 once it has run out
    bool closable = false;    // the close control accepts a press
    bool rewardEarned = false;
    bool testAd = false;  // a sample unit id or a test device
    int advert = 0;       // index into houseAdverts()
    bool bannerVisible = false;
    AdSize bannerSize;
    AdPosition bannerPosition = AdPosition::Bottom;
  };
  ScreenState screen() const;

  // What the full-screen adverts promote: set by the game (its own levels and bikes).
  struct HouseAdvert {
    std::string title;
    std::string line;
  };
  void setHouseAdverts(std::vector<HouseAdvert> adverts);
  std::vector<HouseAdvert> houseAdverts() const;

  // The viewer's controls, as the close button and the scripted viewer use them.
  // Closes the full-screen advert; false when none shows or an interstitial is not
  // closable yet. A rewarded video closed before its countdown ran out grants nothing.
  bool close();
  // Watches the full-screen advert to its end, then closes it.
  bool finish();
  // The player pressed the banner.
  bool pressBanner();

  // One-shot faults, each applied to the next load or show it fits.
  void injectFault(AdFault fault);
  void clearInjectedFaults();

  // The network clock, advanced by the main loop; tests may advance it too.
  void advance(double seconds);
  double now() const;
  // Until every notification due by now has been delivered (in lockstep, lets the
  // network work meanwhile).
  void waitIdle();

  // Counts since the last reset, for tests and the stress run.
  struct Stats {
    int64_t loadsRequested = 0, loaded = 0, failedToLoad = 0;
    int64_t shown = 0, failedToShow = 0, rewards = 0, closes = 0;
    int64_t notifications = 0;
  };
  Stats stats() const;

  // Drops every advert, timer and fault, and reads the settings again.
  void reset();

  void OnFrameBegin() override;
  void OnReset() override;
  void AwaitDue() override;

  ~DesktopAdNetwork() override;

 private:
  DesktopAdNetwork();
  struct Slot;
  template <class Base>
  class Handle;
  class Interstitial;
  class Rewarded;
  class Banner;
  template <class Base>
  friend class Handle;
  friend class Interstitial;
  friend class Rewarded;
  friend class Banner;

  struct Config {
    double latency = 0.5;
    double fillRate = 1.0;
    double durationScale = 1.0;
    bool lockstep = true;
    bool scriptedViewer = true;
    bool viewerClosesEarly = false;
    double interstitialCloseAfter = 2.0;
    std::vector<AdFault> faults;
    double faultRate = 1.0;
  };
  // Handlers of every format; a format leaves the others empty.
  struct Handlers {
    std::function<void()> onLoaded, onOpened, onClosed;
    std::function<void(const std::string&)> onFailedToLoad, onFailedToShow;
    std::function<void(const AdReward&)> onReward;
    std::function<void(const AdValue&)> onPaid;
  };
  struct Delivery {
    std::shared_ptr<Slot> slot;  // null: not tied to an advert
    std::function<void(const Handlers&)> call;
  };
  struct Timer {
    std::shared_ptr<Slot> slot;
    std::function<void()> fn;  // runs on the network thread with the lock held
  };

  std::shared_ptr<Slot> makeSlot(AdFormat format, const std::string& unitId);
  // All below with mutex_ held.
  void at(double delay, std::shared_ptr<Slot> slot, std::function<void()> fn);
  void notify(const std::shared_ptr<Slot>& slot, std::function<void(const Handlers&)> call);
  void load(const std::shared_ptr<Slot>& slot);
  void finishLoad(const std::shared_ptr<Slot>& slot);
  void show(const std::shared_ptr<Slot>& slot);
  bool closeLocked();
  void countdownEnded(const std::shared_ptr<Slot>& slot, uint64_t showId);
  bool takeFault(AdFault fault, AdFormat format);
  bool isTestAd(const Slot& slot) const;
  void destroy(const std::shared_ptr<Slot>& slot);
  double scaled(double seconds) const { return seconds * config_.durationScale; }

  void run();
  // One round of the network's work: the timers that came due, then the notifications.
  void workLocked(std::unique_lock<std::mutex>& lock);
  // Whether the caller is the network doing its work (its thread, or a round on the main
  // thread).
  bool onNetwork() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the thread: work or stop
  std::condition_variable idle_;  // waiters: a round of work finished
  std::thread thread_;
  bool threaded_ = true;
  bool stop_ = false;
  bool busy_ = false;
  int gateOpen_ = 0;  // lockstep: main-thread callers waiting for the network to work
  Slot* delivering_ = nullptr;
  double clock_ = 0;
  uint64_t timerSeq_ = 0;
  std::multimap<std::pair<double, uint64_t>, Timer> timers_;
  std::vector<Delivery> outbox_;
  Config config_;
  std::mt19937 rng_;
  AdRequestConfiguration requestConfiguration_;
  std::deque<AdFault> injected_;
  std::vector<HouseAdvert> adverts_;
  int nextAdvert_ = 0;
  uint64_t nextShowId_ = 1;
  std::shared_ptr<Slot> fullScreen_;
  std::vector<std::weak_ptr<Slot>> banners_;
  Stats stats_;
  // False once the program's statics are going: an advert released after that is gone too.
  static inline bool alive_ = false;
};

}  // namespace engine
