#pragma once
#include <map>
#include <memory>

#include "engine/net/web_transport.h"

namespace engine {

// A browser's way to the network: the page's own fetch(), on the main thread like
// everything there. The job's limits hold as on the desktop: a body past its cap is cut
// off as it streams in, the time to the answer's headers and the whole transfer are
// bounded, and a cancelled job is aborted. Redirects are the browser's to follow (it takes
// up to 20, to http and https only); a site other than the page's own answers only where it
// allows the page (CORS). Files (the game's own data) are read directly.
class PageFetchTransport final : public WebTransport {
 public:
  static PageFetchTransport& get();

  void Start(std::shared_ptr<NetJob> job) override;
  void Wake() override;
  void Stop() override;
  // What the browser says of its connection (navigator.onLine).
  NetworkReachability reachability() override;

  // The page's answer to job `id` (see page_fetch_transport.cpp).
  void Done(int id, int outcome, int status, const char* body, int length, const char* error);

 private:
  PageFetchTransport() = default;
  std::map<int, std::shared_ptr<NetJob>> active_;
  int next_ = 1;
};

}  // namespace engine
