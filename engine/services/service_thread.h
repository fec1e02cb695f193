#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/main_thread_queue.h"

namespace engine {

// The thread a desktop service answers on, as a device SDK answers on its own thread:
// jobs run there after their delay, in due order. Delays count in game time (unscaled, so a
// paused game still gets its answers): the main loop moves the service's clock on at the
// start of every frame, and the main-thread queue waits before it drains until what came
// due has run, so an answer reaches the main thread after the same number of frames on any
// machine, however fast headless frames go. Whatever a job produces for the game goes
// through MainThreadQueue. On a platform without threads the jobs that came due run on the
// main thread instead, at the same point of the frame and in the same order.
class ServiceThread : public EngineModule, public MainThreadQueue::Pacer {
 public:
  ServiceThread();
  ~ServiceThread() override;
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  void Run(int delayMs, std::function<void()> job);
  // Drops the jobs not yet run and waits for the thread.
  void Stop();

  void OnFrameBegin() override;
  void OnReset() override;  // the jobs of the ended run are dropped, the clock starts again
  void AwaitDue() override;

 private:
  struct Job {
    double due;  // game seconds on the service's clock
    long long order;
    std::function<void()> fn;
  };
  void loop();
  bool dueLocked() const;
  // The first job due by the service's clock, taken out; empty when none is.
  std::function<void()> takeDueLocked();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Job> jobs_;
  double clock_ = 0;
  long long next_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
