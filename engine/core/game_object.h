#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

namespace detail {
// dynamic_cast, remembered per concrete type: a miss in the type check compares type
// names, and GetComponent runs in per-frame code. The offset from the Component to the
// T inside one concrete type never changes, so replaying it is the same cast.
inline constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;

// Every type met, behind the slots: two types sharing a slot (a walk up a UI hierarchy
// meets a dozen) cost a lookup here instead of a cast each time. Out of line, so a hit
// in the slots never pays for the map's per-thread set-up check.
template <class T>
[[gnu::noinline]] std::ptrdiff_t componentOffset(Component* c, const std::type_info* type) {
  static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
  auto [it, fresh] = known.try_emplace(type, kNotT);
  if (fresh) {
    T* t = dynamic_cast<T*>(c);
    if (t) it->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
  }
  return it->second;
}

template <class T>
T* componentCast(Component* c) {
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotT;
  };
  // Two ways per slot, the last one met first, so types that share a slot do not evict
  // each other on every step of a walk.
  static thread_local Entry cache[32][2];
  const std::type_info* type = &typeid(*c);
  // Type records sit close together; a multiplicative hash spreads them over the slots.
  Entry* slot = cache[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 59];
  if (slot[0].type != type) {
    Entry met = slot[1].type == type ? slot[1] : Entry{type, componentOffset<T>(c, type)};
    slot[1] = slot[0];
    slot[0] = met;
  }
  if (slot[0].offset == kNotT) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot[0].offset);
}
}  // namespace detail

// A scene object: a name, tag, layer, an active flag, a Transform and components.
// Objects are owned by their scene; hold them with Ref<GameObject> across frames.
class GameObject : public Object {
 public:
  // Made in the active scene (or the scene being built), under parent when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // A template for Instantiate: never active, never updated, copied on demand.
  static GameObject* CreateTemplate(std::string name);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake/OnEnable of the object and its descendants before returning.
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isTemplate() const { return template_; }
  Scene* scene() const { return scene_; }
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_copy_constructible_v<T>) {
      raw->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
      };
    }
    attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::componentCast<T>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::componentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This object first, then descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects of the loaded scenes.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  GameObject(std::string name, Scene* scene, bool isTemplate);
  void attach(std::unique_ptr<Component> c);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)  // as GetComponents, without a list per object
      if (auto* t = detail::componentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject()->collectInChildren<T>(out, includeInactive);
  }

  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyRequested_ = false;
  // Leaving its scene with a destroyed subtree: 1 asked, 2 taken out by the scene.
  unsigned char sceneExit_ = 0;
};

// Copies a template or a live object with all components and children into the
// active scene. The copy is active as the original's own flag says.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* componentOnOriginal, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(componentOnOriginal->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

// Deferred to the end of the frame (or after the delay, in game time).
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
