#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// Bounds every web request obeys. The defaults suit a phone on a slow network; tests
// shorten the timeouts so a silent server costs them a second, not fifteen.
struct WebLimits {
  float connectTimeout = 10.0f;  // seconds
  float totalTimeout = 15.0f;    // seconds, the whole transfer
  int maxRedirects = 5;
  size_t maxDocumentBytes = size_t{1} << 20;
  size_t maxPictureBytes = size_t{4} << 20;
  int maxPictureSide = 2048;  // pixels, either side
};

// What the device knows of its network. Main thread only.
class Network {
 public:
  // A device with no network at all: nothing is reachable and every request other than
  // a file address fails at once without touching the network.
  static inline bool offline = false;
  static inline WebLimits limits;

  // Whether the device has a network, as the web transport tells (on the desktop: an
  // interface other than loopback is up); NotReachable while offline.
  static NetworkReachability internetReachability();
  // Whether `url` can be fetched now: a file address needs no network, others need one.
  // False while offline, whatever the address.
  static bool IsReachable(std::string_view url);

  // "http", "https", "file" or the scheme as written, lower case; empty when none.
  static std::string schemeOf(std::string_view url);
  static bool isFileUrl(std::string_view url) { return schemeOf(url) == "file"; }
  static bool isWebUrl(std::string_view url) {
    std::string s = schemeOf(url);
    return s == "http" || s == "https";
  }
};

}  // namespace engine
