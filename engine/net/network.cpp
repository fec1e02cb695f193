/*
 * Decides from the offline switch, the address's scheme and the transport whether an address can
 * be fetched. Without a transport only file addresses count as reachable.
 */
#include "engine/net/network.h"

#include <cctype>

#include "engine/net/web_client.h"
#include "engine/net/web_transport.h"

namespace engine {

NetworkReachability Network::internetReachability() {
  if (offline) return NetworkReachability::NotReachable;
  WebTransport* transport = WebClient::get().transport();
  return transport ? transport->reachability() : NetworkReachability::NotReachable;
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
