/*
 * Collects functions under a mutex and runs them in batches on the draining thread.
 */
#include "engine/core/main_thread_queue.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
};
Queue& queue() {
  static Queue q;
  return q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
  // Calling an empty std::function would throw in Drain.
  if (!fn) return;
  std::lock_guard<std::mutex> lock(queue().mutex);
  queue().items.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    batch.swap(queue().items);
  }
  // Runs unlocked, so a function may call Post without deadlock.
  for (auto& fn : batch) fn();
}

void MainThreadQueue::Clear() {
  // Declared before the lock, so the dropped functions are destroyed after it is released.
  std::vector<std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(queue().mutex);
  dropped.swap(queue().items);
}

}  // namespace engine
