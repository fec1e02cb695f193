#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class Component;
struct SequenceState;

// A timed sequence: a coroutine started with Component::StartSequence that awaits
// seconds, frames, conditions or other sequences. Runs on the main thread and ends
// when its object is deactivated or destroyed, or when stopped.
//
//   Sequence Blink() { while (true) { co_await WaitForSeconds(0.5f); toggle(); } }
class Sequence {
 public:
  // Awaiting sequences hand over by plain resume calls, not by returning the next
  // coroutine from await_suspend: that transfer needs WebAssembly's tail calls, which
  // browsers do not all have.
  struct promise_type {
    coro::coroutine_handle<> continuation;
    bool continuationSuspended = false;  // the awaiting sequence waits for this one's end
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      // The awaiting sequence may destroy this frame as it goes on: nothing here is
      // touched after the resume.
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuationSuspended) p.continuation.resume();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Sequence() = default;
  explicit Sequence(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  // Awaiting a sequence runs it to its end before the awaiting one goes on: at once
  // when it ends without waiting, else from its final step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(coro::coroutine_handle<> parent) noexcept {
    promise_type& p = handle_.promise();
    p.continuation = parent;
    handle_.resume();
    if (handle_.done()) return false;
    p.continuationSuspended = true;
    return true;
  }
  void await_resume() noexcept {}

  coro::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  coro::coroutine_handle<promise_type> handle_;
};

// What a running sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, ScaledUntil, UnscaledUntil, Frame, Condition };
  Kind kind = Kind::None;
  float until = 0.0f;
  int afterFrame = 0;
  std::function<bool()> condition;
};

// Suspends the current sequence with the given wait; used by the awaitables below.
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

WaitAwaiter WaitForSeconds(float seconds);          // game time: stands still at time scale 0
WaitAwaiter WaitForSecondsRealtime(float seconds);  // unscaled time
WaitAwaiter NextFrame();                            // resume in the next frame
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
// Any asynchronous operation with isDone() (scene loads, web requests).
template <class Op>
WaitAwaiter WaitUntilDone(std::shared_ptr<Op> op) {
  return WaitUntil([op] { return !op || op->isDone(); });
}

// Handle to a started sequence; stopping an ended sequence does nothing.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
  bool running() const;
  void stop() const;
  explicit operator bool() const { return running(); }

 private:
  std::shared_ptr<SequenceState> state_;
  friend class SequenceRunner;
};

}  // namespace engine
