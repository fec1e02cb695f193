#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every reference to it; cleared when the object dies,
// so references read as absent instead of dangling.
struct Lifeline {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&);  // a copy is a new object with its own identity
  Object& operator=(const Object&) { return *this; }

  uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

 private:
  std::shared_ptr<Lifeline> life_;
  uint64_t id_;
};

// A safe reference: reads as absent once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : life_(p ? p->lifeline() : nullptr), ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    assert(get() && "use of a destroyed or absent object");
    return get();
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return get(); }
  void reset() { life_.reset(), ptr_ = nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::shared_ptr<Lifeline> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
