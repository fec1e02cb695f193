#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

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
  friend class World;
  friend class GameObject;
  // From here on every reference reads the object as absent. The world calls it
  // before any destructor runs, so nothing a destructor calls sees a half-gone object.
  void expire() { life_->object = nullptr; }

  std::shared_ptr<Lifeline> life_;
  uint64_t id_;
};

namespace detail {

// While Instantiate copies a hierarchy, every reference copied along is noted, so
// that afterwards a reference to an object inside the original can be pointed at that
// object's copy. References made while no copy runs cost one check.
class RefCopyLog {
 public:
  using Copies = std::unordered_map<const Object*, Object*>;
  using Repoint = void (*)(void* ref, const Copies& copies);

  static RefCopyLog*& current() {
    static thread_local RefCopyLog* log = nullptr;
    return log;
  }
  void note(void* ref, Repoint how) { refs_[ref] = how; }
  void forget(void* ref) { refs_.erase(ref); }
  // Repoints every noted reference that still exists.
  void apply(const Copies& copies) const {
    for (auto& [ref, how] : refs_) how(ref, copies);
  }

 private:
  std::unordered_map<void*, Repoint> refs_;
};

// Ends the program, naming the type of the reference that was followed while absent.
[[noreturn]] void AbsentReference(const std::type_info& type);

}  // namespace detail

// A safe reference: reads as absent once the object is destroyed. Following one that is
// absent (-> or *) ends the program with a message naming the type, in every build.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : life_(p ? p->lifeline() : nullptr), ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {
    noteCopy();
  }
  Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) { noteCopy(); }
  Ref(Ref&& o) noexcept : life_(std::move(o.life_)), ptr_(o.ptr_) {
    o.ptr_ = nullptr;
    noteCopy();
  }
  // Assigned from another reference while Instantiate copies, it is pointed at the copy
  // just as a copied one is; from a plain pointer it holds that object, as when made so.
  Ref& operator=(const Ref& o) {
    life_ = o.life_;
    ptr_ = o.ptr_;
    noteCopy();
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    life_ = std::move(o.life_);
    ptr_ = std::exchange(o.ptr_, nullptr);
    noteCopy();
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref& operator=(const Ref<U>& o) {
    return *this = Ref(o);
  }
  Ref& operator=(T* p) {
    life_ = p ? p->lifeline() : nullptr;
    ptr_ = p;
    if (auto* log = detail::RefCopyLog::current()) log->forget(this);
    return *this;
  }
  ~Ref() {
    if (auto* log = detail::RefCopyLog::current()) log->forget(this);
  }

  T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) [[unlikely]]
      detail::AbsentReference(typeid(T));
    return p;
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
  void noteCopy() {
    if (auto* log = detail::RefCopyLog::current()) log->note(this, &repoint);
  }
  // The copy has the same type as the original, so the referenced part sits at the same
  // offset from its object in both; T need not be complete here.
  static void repoint(void* p, const detail::RefCopyLog::Copies& copies) {
    auto* r = static_cast<Ref*>(p);
    if (!r->life_ || !r->life_->object) return;
    auto it = copies.find(r->life_->object);
    if (it == copies.end()) return;
    const char* from = reinterpret_cast<const char*>(r->life_->object);
    char* to = reinterpret_cast<char*>(it->second);
    r->ptr_ = reinterpret_cast<T*>(to + (reinterpret_cast<const char*>(r->ptr_) - from));
    r->life_ = it->second->lifeline();
  }

  std::shared_ptr<Lifeline> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
