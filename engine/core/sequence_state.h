#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

// One running sequence: its coroutine frames (owned through root) and what it waits for.
struct SequenceState {
  Ref<Component> owner;
  GameObject* ownerObject = nullptr;
  coro::coroutine_handle<> root;
  coro::coroutine_handle<> resumePoint;
  SequenceWait wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;

  ~SequenceState();
  bool ready() const;
  void resume();
  void stop();

  static thread_local SequenceState* current;
};

}  // namespace engine
