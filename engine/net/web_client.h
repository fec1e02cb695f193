#pragma once
#include <atomic>
#include <chrono>
#include <memory>

#include "engine/core/engine_module.h"
#include "engine/core/main_thread_queue.h"

namespace engine {

struct NetJob;
class WebTransport;

// The main thread's side of every transfer: hands jobs to the web transport of the
// backend in use, and posts each finished one to the main-thread queue for its request,
// which completes it at the start of the next frame (unless it has been let go).
class WebClient : public EngineModule, public MainThreadQueue::Pacer {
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
  // Main thread, at the end of the process: stops the transport.
  void stop();

  void OnFrameBegin() override;
  void AwaitDue() override;

 private:
  WebClient() = default;
  static void post(std::shared_ptr<NetJob> job);

  std::atomic<WebTransport*> transport_{nullptr};
  std::atomic<int> pending_{0};
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastFrame_{};
  Clock::time_point due_{};  // the frame waits for the wall clock until then
  bool paced_ = false;       // due_ lies past the frame's start, so the wait may sleep
};

}  // namespace engine
