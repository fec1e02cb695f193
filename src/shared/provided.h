#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rr {

// The component that provides a contract, read as absent once it is destroyed: a folder
// below the provider's asks for it as it would check a static instance, and goes on quietly
// without one.
template <class Contract>
class Provided {
 public:
  static Contract* Get() { return owner_ ? impl_ : nullptr; }
  static void Provide(engine::Component* owner, Contract* impl) {
    owner_ = owner;
    impl_ = impl;
  }
  static void Withdraw(const Contract* impl) {
    if (impl_ != impl) return;
    owner_.reset();
    impl_ = nullptr;
  }

 private:
  static inline engine::Ref<engine::Component> owner_;
  static inline Contract* impl_ = nullptr;
};

}  // namespace rr
