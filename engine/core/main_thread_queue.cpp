/*
 * Carries work from other threads to the main one through a list guarded by a mutex. Post appends
 * under the lock; Drain lets the pacers post first, then takes the whole list and runs it
 * unlocked.
 */
#include "engine/core/main_thread_queue.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Item {
  CancelToken owner;
  std::function<void()> fn;
};
struct Queue {
  std::mutex mutex;
  std::vector<Item> items;
  std::vector<MainThreadQueue::Pacer*> pacers;  // main thread only
};
// Never destroyed: threads that outlive main (an SDK's, a service's) may still post while
// the program's statics go.
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}
}  // namespace

void MainThreadQueue::Post(CancelToken owner, std::function<void()> fn) {
  if (!fn) return;
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.items.push_back({std::move(owner), std::move(fn)});
}

void MainThreadQueue::AddPacer(Pacer* pacer) {
  auto& p = queue().pacers;
  if (std::find(p.begin(), p.end(), pacer) == p.end()) p.push_back(pacer);
}

void MainThreadQueue::RemovePacer(Pacer* pacer) {
  std::erase(queue().pacers, pacer);
}

void MainThreadQueue::Drain() {
  Queue& q = queue();
  for (size_t i = 0; i < q.pacers.size(); ++i) q.pacers[i]->AwaitDue();
  std::vector<Item> batch;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Taken whole so that the functions run without the lock: one that calls Post would otherwise
    // deadlock.
    batch.swap(q.items);
  }
  // The owner is checked just before its turn, so an earlier item can still cancel a later one.
  for (Item& item : batch)
    if (!item.owner.cancelled()) item.fn();
}

void MainThreadQueue::Clear() {
  // Declared before the lock, so the dropped functions are destroyed after it is released.
  std::vector<Item> dropped;
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  dropped.swap(q.items);
}

}  // namespace engine
