#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The thread a desktop service answers on, as a device SDK answers on its own thread:
// jobs run there after their delay, in due order. Whatever a job produces for the game
// goes through MainThreadQueue.
class ServiceThread {
 public:
  ServiceThread() = default;
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  void Run(int delayMs, std::function<void()> job);
  // Drops the jobs not yet run and waits for the thread.
  void Stop();

 private:
  struct Job {
    std::chrono::steady_clock::time_point due;
    long long order;
    std::function<void()> fn;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  long long next_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
