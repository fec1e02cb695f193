/*
 * Drives coroutine sequences from one wait to the next. An awaited WaitAwaiter stores the
 * suspended handle and its wait in SequenceState::current, which resume() sets around each run;
 * later ready() tests that wait against the clock, and resume() goes on from the stored handle.
 * The frames hang from root and are destroyed either by stop(), when suspended, or at the end of
 * resume().
 */
#include "engine/core/sequence.h"

#include <cassert>

#include "engine/core/sequence_state.h"
#include "engine/core/time.h"

namespace engine {

thread_local SequenceState* SequenceState::current = nullptr;

SequenceState::~SequenceState() {
  if (root) root.destroy();
}

void WaitAwaiter::await_suspend(coro::coroutine_handle<> h) {
  SequenceState* s = SequenceState::current;
  assert(s && "sequences run only through Component::StartSequence");
  s->resumePoint = h;
  s->wait = wait;
  // ready() refuses the frame stamped here, so a wait of zero seconds still lasts until a later
  // frame.
  s->wait.afterFrame = Time::frameCount;
  // until comes in as a duration and turns into a clock time: 0.5 awaited at time 12 gives 12.5.
  if (wait.kind == SequenceWait::Kind::ScaledUntil) s->wait.until = Time::time + wait.until;
  if (wait.kind == SequenceWait::Kind::UnscaledUntil)
    s->wait.until = Time::unscaledTime + wait.until;
}

WaitAwaiter WaitForSeconds(float seconds) {
  return {SequenceWait{SequenceWait::Kind::ScaledUntil, seconds, 0, {}}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {SequenceWait{SequenceWait::Kind::UnscaledUntil, seconds, 0, {}}};
}

WaitAwaiter NextFrame() {
  return {SequenceWait{SequenceWait::Kind::Frame, 0, 0, {}}};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {SequenceWait{SequenceWait::Kind::Condition, 0, 0, std::move(condition)}};
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

bool SequenceHandle::running() const {
  return state_ && !state_->finished && !state_->stopped;
}

void SequenceHandle::stop() const {
  if (state_) state_->stop();
}

void SequenceState::stop() {
  if (finished) return;
  stopped = true;
  // A frame cannot be destroyed while it runs; the runner drops it when it suspends.
  if (!running && root) {
    root.destroy();
    root = {};
    finished = true;
  }
}

bool SequenceState::ready() const {
  if (Time::frameCount <= wait.afterFrame) return false;
  switch (wait.kind) {
    case SequenceWait::Kind::ScaledUntil:
      return Time::time >= wait.until;
    case SequenceWait::Kind::UnscaledUntil:
      return Time::unscaledTime >= wait.until;
    case SequenceWait::Kind::Condition:
      return !wait.condition || wait.condition();
    default:
      return true;
  }
}

void SequenceState::resume() {
  // Restored below, since a running sequence may start another and must find itself current again
  // afterwards.
  SequenceState* prev = current;
  current = this;
  running = true;
  coro::coroutine_handle<> h = resumePoint;
  h.resume();
  running = false;
  current = prev;
  if (root && root.done()) finished = true;
  if (stopped || finished) {
    if (root) root.destroy();
    root = {};
    finished = true;
  }
}

}  // namespace engine
