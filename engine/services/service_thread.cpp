/*
 * Runs delayed jobs one at a time, timed by a clock that advances with unscaled frame time. Run
 * queues a job and starts the thread on demand, OnFrameBegin moves the clock and wakes the thread,
 * and AwaitDue holds its caller until the due jobs have finished. The mutex guards the queue,
 * clock and flags, but is released while a job runs, so a job may call Run.
 */
#include "engine/services/service_thread.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/backend.h"

namespace engine {

ServiceThread::ServiceThread() {
  World::AddModule(this);
  MainThreadQueue::AddPacer(this);
}

ServiceThread::~ServiceThread() {
  Stop();
  MainThreadQueue::RemovePacer(this);
  World::RemoveModule(this);
}

void ServiceThread::Run(int delayMs, std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A negative delay counts as zero; 250 ms queued at clock 2.0 falls due at 2.25. The running
  // number orders jobs due at the same time.
  jobs_.push_back({clock_ + std::max(0, delayMs) / 1000.0, next_++, std::move(job)});
  if (!Backend::current().threads) return;  // AwaitDue runs it when it is due
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
  }
  wake_.notify_all();
}

// Queued jobs are dropped, but one already running is waited for. Clearing stopping_ afterwards
// lets a later Run start a new thread.
void ServiceThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    wake_.notify_all();
    idle_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

std::function<void()> ServiceThread::takeDueLocked() {
  auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  if (first == jobs_.end() || first->due > clock_) return {};
  std::function<void()> fn = std::move(first->fn);
  jobs_.erase(first);
  return fn;
}

bool ServiceThread::dueLocked() const {
  return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= clock_; });
}

void ServiceThread::OnFrameBegin() {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ += Time::unscaledDeltaTime;
  if (dueLocked() && thread_.joinable()) wake_.notify_all();
}

void ServiceThread::AwaitDue() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!Backend::current().threads) {
    // No thread to answer on: what came due runs here, in the order the thread keeps.
    while (std::function<void()> fn = takeDueLocked()) {
      lock.unlock();
      fn();
      lock.lock();
    }
    return;
  }
  if (!thread_.joinable()) return;
  idle_.wait(lock, [&] { return stopping_ || (!busy_ && !dueLocked()); });
}

void ServiceThread::OnReset() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits first, as a running job may still queue others, which must be cleared too.
  idle_.wait(lock, [&] { return !busy_; });
  jobs_.clear();
  clock_ = 0;
}

void ServiceThread::loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait(lock, [&] { return stopping_ || dueLocked(); });
    if (stopping_) break;
    std::function<void()> fn = takeDueLocked();
    // Set before unlocking: the job has left the queue, and AwaitDue would otherwise take it for
    // finished.
    busy_ = true;
    lock.unlock();
    fn();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace engine
