/*
 * Runs delayed jobs one at a time on a single worker thread. The first Run starts the thread and
 * Stop joins it, after which another Run starts a new one. mutex_ guards the job list and the stop
 * flag, and loop sleeps on wake_ between jobs.
 */
#include "engine/platform/service_thread.h"

#include <algorithm>

namespace engine {

ServiceThread::~ServiceThread() {
  Stop();
}

void ServiceThread::Run(int delayMs, std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), next_++,
                   std::move(job)});
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
  }
  wake_.notify_all();
}

void ServiceThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    wake_.notify_all();
  }
  // Joined without the lock, which loop needs in order to finish. A job must not call Stop, as the
  // thread would be joining itself.
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

void ServiceThread::loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // Jobs with equal due times run in the order of their Run calls.
    auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first->due > std::chrono::steady_clock::now()) {
      wake_.wait_until(lock, first->due);
      continue;
    }
    std::function<void()> fn = std::move(first->fn);
    jobs_.erase(first);
    // Released so that the job itself may call Run.
    lock.unlock();
    fn();
    lock.lock();
  }
}

}  // namespace engine
