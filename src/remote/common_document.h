#pragma once
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Ad_Configs;

// Applies the common configuration document (root "GameData") to the ad configuration,
// step by step in a fixed order. A missing required element or attribute, or a value
// that does not parse, stops the reading where it is: what was written stays written,
// nothing later is applied; a list with a piece that does not parse goes in not at all.
// The ad manager is reached only through the hooks, so the reading can run on its own
// (the fuzzer does).
class CommonDocument {
 public:
  struct Hooks {
    std::function<void()> setInitialAdIndex;      // after the rotation lists
    std::function<void()> menuFallback;           // ads or the menu ad switched off
    std::function<void(bool)> setDebug;           // the debug flag as read
    std::function<void(size_t)> resetMgImages;    // the more-games pictures: n empty entries
    std::function<void()> startMgChain;           // fetch the more-games pictures
    std::function<void(const std::string&)> log;  // why the reading stopped, refused links
  };

  // True when every step was applied.
  // `documentUrl` is where the document came from: links are read against it.
  static bool Apply(const pugi::xml_node& root, Ad_Configs& cfg, const Hooks& hooks,
                    const std::string& documentUrl);

  // A 32-bit decimal integer: an optional sign, digits, blanks (space, tab, CR, LF)
  // around it. Anything else, or a value that does not fit, is no int.
  static std::optional<int> ParseInt(std::string_view text);
  // Pieces split at every "_"; parsing stops at the first piece that is no int. `ok`
  // says whether every piece parsed; `out` holds the pieces before the bad one.
  static bool ParseIntList(std::string_view text, std::vector<int>& out);

  // Addresses named by a downloaded document: pictures are fetched over http and https
  // only (file addresses too when the document came from a file host); click addresses
  // are opened only when http, https or the store's scheme, with a host and no blanks.
  static bool CanFetch(std::string_view url, bool fromFileHost);
  static bool CanOpen(std::string_view url);
  // A link without a scheme is read against the document's address, as on a web page:
  // "../pictures/a.png" next to "http://h/ads2018/x.xml" is "http://h/ads2018/../pictures/a.png".
  static std::string Resolve(const std::string& documentUrl, const std::string& link);
};

}  // namespace rr
