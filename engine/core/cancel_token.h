#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {

// Whether the owner of some work still wants its result: a scene object until it is
// destroyed, or anything held in a shared_ptr until the last one lets go. Taken on the main
// thread and copied to whichever thread does the work; MainThreadQueue asks it, on the
// main thread, before it runs what was posted. A default token has no owner and is never
// cancelled.
class CancelToken {
 public:
  CancelToken() = default;
  explicit CancelToken(const Object& owner) : life_(owner.lifeline()) {}
  template <class T>
  explicit CancelToken(const std::weak_ptr<T>& owner)
      : shared_(std::weak_ptr<const void>(owner)), tied_(true) {}
  template <class T>
  explicit CancelToken(const std::shared_ptr<T>& owner) : CancelToken(std::weak_ptr<T>(owner)) {}

  // Main thread: an object's token reads the object's state, which only that thread writes.
  bool cancelled() const {
    if (life_) return life_->object == nullptr;
    return tied_ && shared_.expired();
  }

 private:
  std::shared_ptr<const Lifeline> life_;
  std::weak_ptr<const void> shared_;
  bool tied_ = false;
};

}  // namespace engine
