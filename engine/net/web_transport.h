#pragma once
#include <memory>

#include "engine/net/network.h"

namespace engine {

struct NetJob;

// How requests reach their servers, as the backend in use does it: libcurl on a worker
// thread on the desktop, the browser's own fetch in a browser. WebClient decides what is
// fetched at all (schemes, offline) and delivers the results on the main thread; a
// transport only moves bytes, within the job's limits, and says how a job ended.
class WebTransport {
 public:
  virtual ~WebTransport() = default;

  // Main thread: carry out an http, https or file job (NetJob::ReadFile reads a file;
  // NetJob::Conclude ends a whole body, NetJob::Fail anything else), then hand it back
  // once, however it ended, with WebClient::get().handBack(job), from any thread.
  virtual void Start(std::shared_ptr<NetJob> job) = 0;
  // Any thread: a job's cancelled flag was set; end its transfer soon and hand it back.
  virtual void Wake() = 0;
  // Main thread, at the end of the process: end every transfer and any thread of its own.
  // Jobs not handed back by then are dropped.
  virtual void Stop() = 0;
  // Whether the device has a network to reach; NotReachable when it cannot tell.
  virtual NetworkReachability reachability() = 0;
};

}  // namespace engine
