#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

struct NetJob;
class WebTransport;

// The main thread's side of every transfer: hands jobs to the web transport of the
// backend in use and completes their requests at the start of the frame after the
// transport handed them back.
class WebClient : public EngineModule {
 public:
  static WebClient& get();
  ~WebClient() override;

  // The transport start-up chose; without one every request fails at once.
  void use(WebTransport* transport) { transport_ = transport; }
  WebTransport* transport() const { return transport_; }

  // Main thread: queue a transfer, or finish a job at once without the network.
  void submit(std::shared_ptr<NetJob> job);
  void finishNow(std::shared_ptr<NetJob> job);
  // Any thread: the transport is done with a submitted job.
  void handBack(std::shared_ptr<NetJob> job);
  // Any thread: tell the transport that a job was cancelled.
  void wake();
  // Transfers handed to the transport and not yet handed back.
  int pending() const { return pending_.load(); }
  // Completes finished requests; also called by the frame loop.
  void deliver();
  // Main thread, at the end of the process: stops the transport.
  void stop();

  void OnFrameBegin() override;
  void OnReset() override;

 private:
  WebClient() = default;

  std::atomic<WebTransport*> transport_{nullptr};
  std::mutex mutex_;
  std::vector<std::shared_ptr<NetJob>> finished_;
  std::atomic<int> pending_{0};
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace engine
