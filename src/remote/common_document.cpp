/*
 * Reads an XML document into Ad_Configs, one section after another in a fixed order. Apply looks
 * nodes up through a Pass, which logs why a lookup failed, and returns false at the first required
 * piece it cannot read. Nothing is rolled back: sections before the stop keep their new values and
 * later ones their old. Hooks run in the middle of the walk, right after the fields they concern
 * are stored. Numbers go through the strict ParseInt and links through Resolve, CanFetch and
 * CanOpen.
 */
#include "src/remote/common_document.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/math/random.h"
#include "engine/net/network.h"
#include "src/ads/ad_configs.h"

namespace rr {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One reading pass: every lookup checks its node and reports why it stopped.
class Pass {
 public:
  Pass(const CommonDocument::Hooks& h) : hooks_(h) {}

  // Writes the log line and nothing more; the caller still has to return false to end the reading.
  void stop(const std::string& why) {
    if (hooks_.log) hooks_.log("common document: " + why + "; the rest keeps its values");
  }
  pugi::xml_node element(const pugi::xml_node& root, const char* name) {
    pugi::xml_node e = root.child(name);
    if (!e) stop(std::string("no element \"") + name + "\"");
    return e;
  }
  pugi::xml_attribute attribute(const pugi::xml_node& e, const char* name) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) stop(std::string("\"") + e.name() + "\" has no attribute \"" + name + "\"");
    return a;
  }
  // An empty result has already been logged, by attribute() when the attribute is missing or by
  // bad() when its text is no number, so callers just return.
  std::optional<int> integer(const pugi::xml_node& e, const char* name) {
    pugi::xml_attribute a = attribute(e, name);
    if (!a) return std::nullopt;
    std::optional<int> v = CommonDocument::ParseInt(a.value());
    if (!v) bad(e, a);
    return v;
  }
  void bad(const pugi::xml_node& e, const pugi::xml_attribute& a) {
    std::string shown = a.value();
    // Long values are cut to 40 characters in the log: the first 37 and three dots.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    stop(std::string("\"") + e.name() + "\" attribute \"" + a.name() + "\" is no number (\"" +
         shown + "\")");
  }
  // Every list goes in whole or not at all: a list that fails part-way keeps its values,
  // as the stop's log line says.
  std::optional<std::vector<int>> wholeList(const pugi::xml_node& e, const pugi::xml_attribute& a) {
    // ParseIntList stores pieces as it goes, so "1_2_x" leaves 1 and 2 behind. This local list
    // keeps such leftovers away from the settings.
    std::vector<int> list;
    if (CommonDocument::ParseIntList(a.value(), list)) return list;
    bad(e, a);
    return std::nullopt;
  }
  // Replaces `list` by the attribute's pieces; false to stop.
  bool replaceList(const pugi::xml_node& e, const char* name, std::vector<int>& list) {
    pugi::xml_attribute a = attribute(e, name);
    if (!a) return false;
    std::optional<std::vector<int>> read = wholeList(e, a);
    if (read) list = std::move(*read);
    return read.has_value();
  }
  bool appendList(const pugi::xml_node& e, const char* name, std::vector<int>& list) {
    // Asks the node directly, because attribute() would log a stop for something that may be
    // absent.
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return true;  // optional
    std::optional<std::vector<int>> read = wholeList(e, a);
    if (read) list.insert(list.end(), read->begin(), read->end());
    return read.has_value();
  }
  // Entry i switches record i; a list longer than the records stops at the first extra.
  template <class Records>
  bool flags(const pugi::xml_node& e, const char* name, Records& records) {
    pugi::xml_attribute a = attribute(e, name);
    if (!a) return false;
    std::optional<std::vector<int>> read = wholeList(e, a);
    if (!read) return false;
    const std::vector<int>& list = *read;
    for (size_t i = 0; i < list.size(); ++i) {
      // Five entries for three records switch those three and then stop the reading. A shorter
      // list is accepted and leaves the remaining records as they were.
      if (i >= records.size()) {
        stop(std::string("\"") + name + "\" has " + std::to_string(list.size()) + " entries for " +
             std::to_string(records.size()) + " records");
        return false;
      }
      // Just the value 1 switches a record on; 0, 2 or -1 switch it off.
      records[i].IsActive = list[i] == 1;
    }
    return true;
  }

 private:
  // A reference, so the hooks must outlive the pass; in Apply both last until the call returns.
  const CommonDocument::Hooks& hooks_;
};

void call(const std::function<void()>& f) {
  // Calling an empty std::function throws, so a hook that was not set is skipped.
  if (f) f();
}

}  // namespace

// Accepts a decimal int with blanks around it and nothing else: " 42 " gives 42, while empty text
// gives no value.
std::optional<int> CommonDocument::ParseInt(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  // std::from_chars does not accept a leading plus, so it is taken off first: "+7" becomes "7".
  bool plus = !t.empty() && t.front() == '+';
  if (plus) t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  // With the plus removed, "+-5" would otherwise read as -5. A lone minus is refused here too.
  if (t.front() == '-' && (plus || t.size() == 1 || t[1] < '0' || t[1] > '9')) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end check refuses leftovers such as "12a", and the error code catches values outside int
  // such as 3000000000.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// Splits at underscores: "3_7_12" appends 3, 7 and 12. An empty piece is no number, so "", "3__7"
// and "3_" fail. The list is not cleared first, and after a failure it keeps the pieces read so
// far.
bool CommonDocument::ParseIntList(std::string_view text, std::vector<int>& out) {
  while (true) {
    size_t cut = text.find('_');
    // For the last piece cut is npos, and substr then takes all that remains.
    std::optional<int> v = ParseInt(text.substr(0, cut));
    if (!v) return false;
    out.push_back(*v);
    if (cut == std::string_view::npos) return true;
    text.remove_prefix(cut + 1);
  }
}

// File addresses count only when the document itself came from a file, so one fetched from the web
// cannot point the game at local files.
bool CommonDocument::CanFetch(std::string_view url, bool fromFileHost) {
  return engine::Network::isWebUrl(url) || (fromFileHost && engine::Network::isFileUrl(url));
}

// Decides whether a link may be handed to the opener: a web or "market" scheme, no blanks or
// control characters, and a host that is not empty. The cast to unsigned char matters where char
// is signed, since bytes from 0x80 up would otherwise be negative and be refused as control
// characters.
bool CommonDocument::CanOpen(std::string_view url) {
  if (!engine::Network::isWebUrl(url) && engine::Network::schemeOf(url) != "market") return false;
  // A blank or a control character has no place in an address; the opener would be
  // handed something other than the link the document shows.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  // "scheme://host...": an address without a host opens nothing anyone meant.
  size_t slashes = url.find("://");
  if (slashes == std::string_view::npos) return false;
  std::string_view authority = url.substr(slashes + 3);
  // The authority ends at the first slash, question mark or hash; without one it is the whole
  // rest.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User details before the last at sign are not the host: "me@host:80" becomes "host:80", and
  // "me@" becomes empty and is refused.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  if (authority.empty()) return false;
  // A bracketed IPv6 host contains colons itself, so it is kept whole. Otherwise the port is cut
  // off, which leaves ":80" with an empty host.
  std::string_view host =
      authority.front() == '[' ? authority : authority.substr(0, authority.find(':'));
  return !host.empty();
}

// Turns a relative link into a full one. For a document in folder "/a/", "p.png" lands in "/a/"
// and "/p.png" at the host's root. Empty links and links with a scheme come back unchanged.
std::string CommonDocument::Resolve(const std::string& documentUrl, const std::string& link) {
  if (link.empty() || !engine::Network::schemeOf(link).empty()) return link;
  if (link.front() == '/') {
    // From the host's root: keep "scheme://host" of the document.
    size_t slashes = documentUrl.find("://");
    if (slashes == std::string::npos) return link;
    // The search starts after "://" so that its slashes are not taken for the path. If the
    // document address has no path, the result is npos and the whole address is kept.
    size_t path = documentUrl.find('/', slashes + 3);
    return documentUrl.substr(0, path) + link;
  }
  size_t cut = documentUrl.find_last_of('/');
  if (cut == std::string::npos) return link;
  return documentUrl.substr(0, cut + 1) + link;
}

bool CommonDocument::Apply(const pugi::xml_node& root, Ad_Configs& cfg, const Hooks& hooks,
                           const std::string& documentUrl) {
  Pass p(hooks);
  const bool fromFileHost = engine::Network::isFileUrl(documentUrl);
  if (!root) {
    p.stop("no root element \"GameData\"");
    return false;
  }

  // 1. Interstitial pacing.
  pugi::xml_node addelay = p.element(root, "Addelay");
  if (!addelay) return false;
  std::optional<int> delay = p.integer(addelay, "Addelay");
  if (!delay) return false;
  cfg.AdDelay = *delay;
  // As a float: negating the smallest int would overflow.
  cfg.LastAdShownTime = -static_cast<float>(*delay);
  if (addelay.attribute("AdStartLvl")) {
    std::optional<int> start = p.integer(addelay, "AdStartLvl");
    if (!start) return false;
    cfg.AdStartFromlvl = *start;
  } else {
    // A missing start level resets the setting to 0 instead of keeping the earlier one; one that
    // is present but unreadable stops the reading.
    cfg.AdStartFromlvl = 0;
  }

  // 2. Version: stored as is, equal or not.
  pugi::xml_node version = p.element(root, "Version");
  if (!version) return false;
  pugi::xml_attribute v = p.attribute(version, "Version");
  if (!v) return false;
  cfg.CurrentVersion = v.value();

  // 3. Pop-up levels.
  pugi::xml_node popups = p.element(root, "PopUpLvls");
  if (!popups) return false;
  // These lists are replaced one by one, so an unreadable "ShareInLvls" leaves the new
  // "RateInLvls" in place.
  if (!p.replaceList(popups, "RateInLvls", cfg.RatingPopInLevels)) return false;
  if (!p.replaceList(popups, "ShareInLvls", cfg.SharingPopInLevels)) return false;
  if (pugi::xml_attribute gift = popups.attribute("GiftInLvls")) {
    // The gift levels and their amounts go in together or not at all: levels without
    // amounts would leave the gift box nothing to pay.
    std::vector<int> levels;
    if (!ParseIntList(gift.value(), levels)) {
      p.bad(popups, gift);
      return false;
    }
    std::optional<int> coins = p.integer(popups, "GiftCoins");
    if (!coins) return false;
    // The amounts below add multiples of 100 to this number, and signed overflow is undefined in
    // C++. The largest value let through is 2147483647 - 900 = 2147482747.
    if (*coins > std::numeric_limits<int>::max() - 900) {
      p.stop("\"GiftCoins\" " + std::to_string(*coins) + " leaves no room for the amounts");
      return false;
    }
    cfg.GiftPopInLevels.insert(cfg.GiftPopInLevels.end(), levels.begin(), levels.end());
    // Twenty amounts are added however many levels were listed, with a separate draw for each: 500
    // coins and a draw of 3 give 800.
    for (int i = 0; i < 20; ++i)
      cfg.GiftBoxCoinsList.push_back(*coins + 100 * engine::Random::Range(1, 10));
  }

  // 4. Watch-to-unlock pop-ups (optional element and attributes), appended.
  if (pugi::xml_node w = root.child("WatchToUnlockPop")) {
    if (!p.appendList(w, "LCCount", cfg.WatchToUnlockPopList_LC) ||
        !p.appendList(w, "LFCount", cfg.WatchToUnlockPopList_LF) ||
        !p.appendList(w, "LvlSelectionCount", cfg.WatchToUnlockPopList_LvlSelection) ||
        !p.appendList(w, "UpgradeCount", cfg.WatchToUnlockPopList_Upgrade))
      return false;
  }

  // 5. Ad network rotation.
  pugi::xml_node adType = p.element(root, "AdType");
  if (!adType) return false;
  if (!p.replaceList(adType, "RotationType", cfg.RotationAdsList) ||
      !p.replaceList(adType, "RotationRewardType", cfg.RotationVideoAdsList) ||
      !p.replaceList(adType, "RotationBannerType", cfg.RotationBannerAdsList) ||
      !p.replaceList(adType, "AdPriority", cfg.AdPriorityList))
    return false;
  // Runs once all four lists are in, so the hook never starts from a half-read rotation.
  call(hooks.setInitialAdIndex);

  // 6. Where ads show, and the main switches.
  pugi::xml_node adIn = p.element(root, "AdIn");
  if (!adIn) return false;
  if (!p.flags(adIn, "pages", cfg.M_Ad_ButtonAction)) return false;
  if (!p.flags(adIn, "BannerAdPages", cfg.M_Ad_BannerAtPage)) return false;
  std::optional<int> rwd = p.integer(adIn, "RwdAdBreak");
  if (!rwd) return false;
  cfg.IsRwdAdBreakEnabled = *rwd;
  std::optional<int> adsOn = p.integer(adIn, "AdsOn");
  if (!adsOn) return false;
  cfg.IsAdsOn = *adsOn;
  std::optional<int> menuAdOn = p.integer(adIn, "MenuAdOn");
  if (!menuAdOn) return false;
  cfg.IsMenuAdOn = *menuAdOn;
  // Both switches are stored before this test. Exactly 0 in either one triggers the fallback;
  // another value, such as 2, does not.
  if (cfg.IsMenuAdOn == 0 || cfg.IsAdsOn == 0) call(hooks.menuFallback);

  // 7. Debug log.
  pugi::xml_node debug = p.element(root, "Debug");
  if (!debug) return false;
  std::optional<int> on = p.integer(debug, "IsOn");
  if (!on) return false;
  cfg.IsDebugOn = *on;
  // The number is stored as read, but the hook gets true for 1 alone.
  if (hooks.setDebug) hooks.setDebug(*on == 1);

  // 8. More games.
  if (pugi::xml_node mg = root.child("moregames")) {
    // An element without "IsMgOn" counts as off, while a missing element leaves the earlier lists
    // untouched.
    int m = 0;
    if (mg.attribute("IsMgOn")) {
      std::optional<int> read = p.integer(mg, "IsMgOn");
      if (!read) return false;
      m = *read;
    }
    // Cleared after the switch was read, so an unreadable "IsMgOn" keeps the old lists, and
    // cleared even when the feature is off.
    cfg.MgImgLinkList.clear();
    cfg.MgLinkToList.clear();
    if (hooks.resetMgImages) hooks.resetMgImages(0);
    if (m == 1) {
      // A refused link is logged and passed over; it does not end the reading as stop() messages
      // do.
      auto refused = [&](const std::string& what, std::string_view url) {
        if (hooks.log)
          hooks.log("common document: " + what + " \"" + std::string(url) +
                    "\" refused: not an address we fetch or open");
      };
      for (int n = 1; n <= 10; ++n) {
        std::string name = "mgImgLink" + std::to_string(n);
        pugi::xml_attribute a = mg.attribute(name.c_str());
        if (!a) continue;
        // Resolve first: a relative link has no scheme yet, and CanFetch would refuse it.
        std::string link = Resolve(documentUrl, a.value());
        if (CanFetch(link, fromFileHost))
          cfg.MgImgLinkList.push_back(link);
        else
          refused(name, link);
      }
      for (size_t k = 1; k <= cfg.MgImgLinkList.size(); ++k) {
        std::string name = "mgLinkto" + std::to_string(k);
        pugi::xml_attribute a = mg.attribute(name.c_str());
        if (!a) continue;
        // Link targets are not resolved, so a relative one has no scheme and is refused.
        if (CanOpen(a.value()))
          cfg.MgLinkToList.push_back(a.value());
        else
          refused(name, a.value());
      }
      if (cfg.MgImgLinkList.empty()) {
        p.stop("\"moregames\" is on without a picture link");
        return false;
      }
      // The picture count has to be set before the chain starts, because the earlier call reset it
      // to 0.
      if (hooks.resetMgImages) hooks.resetMgImages(cfg.MgImgLinkList.size());
      call(hooks.startMgChain);
    }
  }

  // 9. Every step applied.
  return true;
}

}  // namespace rr
