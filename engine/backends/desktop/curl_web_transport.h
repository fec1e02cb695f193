#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/web_transport.h"

namespace engine {

// The desktop's way to the network: every transfer on one worker thread, libcurl's multi
// interface for the web (so transfers overlap), files read by the worker itself. libcurl
// is opened by the first web transfer, so a run that only reads files never loads it.
class CurlWebTransport final : public WebTransport {
 public:
  // Never destroyed: libcurl's exit handlers and the web client may use it to the end.
  static CurlWebTransport& get();

  void Start(std::shared_ptr<NetJob> job) override;
  void Wake() override;
  // Ends the worker, first letting it finish opening libcurl, whose libraries clean up at
  // exit and must not meet it half done.
  void Stop() override;
  // Whether a network interface other than loopback is up.
  NetworkReachability reachability() override;

 private:
  CurlWebTransport() = default;
  void run();

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::deque<std::shared_ptr<NetJob>> incoming_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
  // CURLM*: made by the worker once it has opened libcurl, then used by the worker alone
  // except for the thread-safe wake-up.
  std::atomic<void*> multi_{nullptr};
};

}  // namespace engine
