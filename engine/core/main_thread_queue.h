#pragma once
#include <functional>

#include "engine/core/cancel_token.h"

namespace engine {

// The one way from other threads to the game: a download's worker, an SDK's thread, a
// service thread or a sound being made posts its result here, for an owner, and the main
// loop runs it at the start of the next frame, in posting order, before any component of
// that frame. Work whose owner has gone by then (an object destroyed, a request let go) is
// dropped unrun, so nothing runs against a dead object.
//
// A worker that keeps pace with the frames is a Pacer: before each drain the queue lets it
// finish what has come due, so that what it posts lands in the frame it is due on every
// machine however fast headless frames go (the services' answers, the ad network in
// lockstep, downloads kept to real time).
class MainThreadQueue {
 public:
  class Pacer {
   public:
    virtual ~Pacer() = default;
    // Main thread, before each drain: returns once what is due by now has been posted.
    virtual void AwaitDue() = 0;
  };

  // Any thread.
  static void Post(CancelToken owner, std::function<void()> fn);
  // Work for the engine's own state, which lasts as long as the process.
  static void Post(std::function<void()> fn) { Post(CancelToken(), std::move(fn)); }

  // Main thread; a pacer is asked in the order added.
  static void AddPacer(Pacer* pacer);
  static void RemovePacer(Pacer* pacer);

  // Lets the pacers finish, then runs everything posted so far whose owner is still there
  // (work posted while draining waits for the next call).
  static void Drain();
  // Drops what is pending (the world is being emptied).
  static void Clear();
};

}  // namespace engine
