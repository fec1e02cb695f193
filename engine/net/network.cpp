/*
 * Judges from local state alone whether an address could be fetched, and extracts its scheme. The
 * offline switch overrides everything else; after it, file addresses pass and others depend on the
 * interface list. No host is contacted, so a positive answer does not promise a reply.
 */
#include "engine/net/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cctype>

namespace engine {

NetworkReachability Network::internetReachability() {
  if (offline) return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // Entries may have no address, so this test must precede the read of sa_family below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  // A desktop has no carrier network; any other interface counts as the local network.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Network::IsReachable(std::string_view url) {
  if (offline) return false;
  if (isFileUrl(url)) return true;
  return internetReachability() != NetworkReachability::NotReachable;
}

std::string Network::schemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace engine
