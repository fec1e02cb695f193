/*
 * Answers a script's questions about the advert on screen and carries out its orders to the
 * desktop ad network. IsQuery tells the two kinds of words apart; Query reads one snapshot of the
 * network's screen state, while Run acts on the network itself. Finishing or closing an advert
 * runs game frames before it returns, so the script's next words meet the game after it has
 * reacted. Fault, fill and viewer orders return without running a frame, and `until` runs frames
 * for as long as its condition does not hold.
 */
#include "app/ad_script_commands.h"

#include <cmath>
#include <cstdlib>

#include "app/game_app.h"
#include "app/script_support.h"
#include "engine/core/time.h"
#include "engine/platform/settings.h"
#include "engine/services/desktop_ad_network.h"
#include "src/ads/ad_break_pop_handler.h"

using namespace engine;

namespace rr {

namespace {

using Result = AdScriptCommands::Result;

// These names are also the words that `ad until` compares with and that a query prints, so
// renaming one changes what scripts must say.
const char* screenName(DesktopAdNetwork::FullScreen f) {
  switch (f) {
    case DesktopAdNetwork::FullScreen::None:
      return "none";
    case DesktopAdNetwork::FullScreen::Interstitial:
      return "interstitial";
    case DesktopAdNetwork::FullScreen::Rewarded:
      return "rewarded";
  }
  return "?";
}

// Lets the notifications land and the adapter drain them.
bool settle() {
  DesktopAdNetwork::instance().waitIdle();
  for (int i = 0; i < 2; ++i)
    if (!GameApp::Frame()) return false;
  return true;
}

// An order the network accepted still counts as failed when the game ends during the settling
// frames.
Result done(const char* text = "ok") {
  return settle() ? Result{0, text} : Result{1, "the game ended"};
}

// The whole word must be a number: "0.5x" leaves `end` at the x and is refused. An empty word
// needs its own test, since strtod then stops at the terminator and looks successful; isfinite
// refuses "inf" and "nan", which strtod accepts.
bool parseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && std::isfinite(out);
}

const char* kUsage =
    "ad [seconds|banner|closable|notice] | ad finish | ad close | ad fail load|show | ad fault "
    "NAME | "
    "ad fill RATE | ad viewer watch|closeEarly | ad until none|interstitial|rewarded|banner "
    "[TIMEOUT]";

}  // namespace

bool AdScriptCommands::IsQuery(const std::vector<std::string>& args) {
  if (args.empty()) return true;
  const std::string& a = args[0];
  // A plain "ad" query may be followed by its expected value.
  return a == "seconds" || a == "banner" || a == "closable" || a == "notice" || a == "none" ||
         a == "interstitial" || a == "rewarded";
}

// Words it does not know are no error here: they stay unused, and the answer is the kind of
// full-screen advert.
Result AdScriptCommands::Query(const std::vector<std::string>& args, size_t& used) {
  DesktopAdNetwork::ScreenState s = DesktopAdNetwork::instance().screen();
  const std::string sub = args.empty() ? "" : args[0];
  if (sub == "seconds") {
    used = 1;
    // Rounds up like a countdown, so 2.4 s left reads 3. The small subtraction keeps float noise
    // from adding a second: 3.0000001 reads 3, not 4.
    return {0, std::to_string(static_cast<int>(std::ceil(s.secondsLeft - 1e-6)))};
  }
  if (sub == "banner") {
    used = 1;
    return {0, s.bannerVisible ? "shown" : "hidden"};
  }
  if (sub == "notice") {
    used = 1;
    AdBreakPopHandler* notice = AdBreakPopHandler::Instance.get();
    return {0, notice && notice->IsOpened ? "open" : "closed"};
  }
  if (sub == "closable") {
    used = 1;
    return {0, s.closable ? "true" : "false"};
  }
  // Nothing is consumed, so in "ad rewarded" the word is left over as the value to expect.
  used = 0;
  return {0, screenName(s.fullScreen)};
}

Result AdScriptCommands::Run(const std::vector<std::string>& args) {
  DesktopAdNetwork& net = DesktopAdNetwork::instance();
  if (args.empty()) return {2, std::string("usage: ") + kUsage};
  const std::string& cmd = args[0];
  auto arg = [&](size_t i) -> const std::string* { return i < args.size() ? &args[i] : nullptr; };
  if (cmd == "finish") {
    if (!net.finish()) return {1, "no full-screen advert shows"};
    return done();
  }
  if (cmd == "close") {
    // The state is read first only to tell the two failures apart: no advert at all, or one that
    // refuses to close yet.
    DesktopAdNetwork::ScreenState s = net.screen();
    if (s.fullScreen == DesktopAdNetwork::FullScreen::None)
      return {1, "no full-screen advert shows"};
    if (!net.close()) return {1, "the interstitial cannot be closed yet"};
    return done();
  }
  if (cmd == "fail") {
    const std::string* what = arg(1);
    if (!what || (*what != "load" && *what != "show")) return {2, "usage: ad fail load|show"};
    net.injectFault(*what == "load" ? AdFault::FailLoad : AdFault::FailShow);
    return {0, "ok"};
  }
  if (cmd == "fault") {
    AdFault f;
    if (!arg(1) || !ParseAdFault(*arg(1), f))
      return {2, "usage: ad fault failLoad|failShow|duplicate|rewardAfterClose|closeWithoutReward"};
    net.injectFault(f);
    return {0, "ok"};
  }
  if (cmd == "fill") {
    double rate;
    if (!arg(1) || !parseNumber(*arg(1), rate) || rate < 0 || rate > 1)
      return {2, "usage: ad fill RATE (0 to 1)"};
    // The rate goes into the settings first, because applySettings takes no value of its own.
    Settings::setFloat("ads.fillRate", static_cast<float>(rate));
    net.applySettings();
    return {0, "ok"};
  }
  if (cmd == "viewer") {
    if (!arg(1) || (*arg(1) != "watch" && *arg(1) != "closeEarly"))
      return {2, "usage: ad viewer watch|closeEarly"};
    Settings::setString("ads.viewer.rewarded", *arg(1));
    net.applySettings();
    return {0, "ok"};
  }
  if (cmd == "until") {
    const std::string* want = arg(1);
    if (!want ||
        (*want != "none" && *want != "interstitial" && *want != "rewarded" && *want != "banner"))
      return {2, "usage: ad until none|interstitial|rewarded|banner [TIMEOUT]"};
    // Ten seconds unless a third word says otherwise; a malformed one throws script::Failure,
    // whose code and text become the result.
    double timeout = 10;
    try {
      if (arg(2)) timeout = script::seconds(*arg(2), "timeout");
    } catch (const script::Failure& f) {
      return {f.code, f.message};
    }
    // Waits for the network before each look, so the snapshot is not taken while it still has work
    // under way.
    auto reached = [&] {
      net.waitIdle();
      DesktopAdNetwork::ScreenState s = net.screen();
      return *want == "banner" ? s.bannerVisible : *want == screenName(s.fullScreen);
    };
    // Unscaled time keeps the timeout running while the game's own time is paused or slowed. The
    // condition is tested before the clock, so a timeout of 0 still gets one look.
    double end = Time::unscaledTime + timeout;
    while (!reached()) {
      if (Time::unscaledTime >= end)
        return {1, "timed out after " + std::to_string(static_cast<int>(timeout)) + " s"};
      if (!GameApp::Frame()) return {1, "the game ended"};
    }
    return {0, "ok"};
  }
  return {2, std::string("usage: ") + kUsage};
}

}  // namespace rr
