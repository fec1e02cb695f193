#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

struct NetJob;

// Runs every transfer on one worker thread (libcurl's multi interface, so transfers
// overlap; files it reads itself) and hands finished ones back to the main thread, which
// completes their requests at the start of the next frame.
class WebClient : public EngineModule {
 public:
  static WebClient& get();
  ~WebClient() override;

  // Main thread: queue a transfer, or finish a job at once without the network.
  void submit(std::shared_ptr<NetJob> job);
  void finishNow(std::shared_ptr<NetJob> job);
  // Any thread: wake the worker so it notices a cancelled job.
  void wake();
  // Transfers handed to the worker and not yet handed back.
  int pending() const { return pending_.load(); }
  // Completes finished requests; also called by the frame loop.
  void deliver();
  // Main thread, at the end of the process: ends the worker, first letting it finish
  // opening libcurl, whose libraries clean up at exit and must not meet it half done.
  void stop();

  void OnFrameBegin() override;
  void OnReset() override;

 private:
  WebClient() = default;
  void ensureWorker();
  void run();

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::deque<std::shared_ptr<NetJob>> incoming_;
  std::vector<std::shared_ptr<NetJob>> finished_;
  std::atomic<int> pending_{0};
  std::atomic<bool> stop_{false};
  std::thread worker_;
  std::chrono::steady_clock::time_point lastFrame_{};
  // CURLM*: made by the worker once it has opened libcurl, then used by the worker alone
  // except for the thread-safe wake-up.
  std::atomic<void*> multi_{nullptr};
};

}  // namespace engine
