/*
 * Creates scene objects, finds them by name or tag, and passes requests to copy, destroy or keep
 * them on to the World. A new object goes to its scene, which owns it, so callers get plain
 * pointers. Create links the parent before it asks the World to settle activation; a template
 * skips that step and stays inactive. The searches leave out inactive objects and those already
 * asked to be destroyed.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string n, Scene* scene, bool isTemplate)
    : name(std::move(n)), scene_(scene), template_(isTemplate) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  // AddComponent sets such a cloner for other copyable components; the Transform is not added that
  // way, so it gets its own here.
  t->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
    return std::make_unique<Transform>(static_cast<const Transform&>(src));
  };
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // The whole object is gone before any part of it is destroyed.
  expire();
  for (auto& c : components_) c->expire();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::get();
  Scene* scene = parent ? parent->gameObject()->scene_ : w.activeScene();
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, false));
  GameObject* raw = obj.get();
  // A child made under a template becomes part of it, and is marked before activation is worked
  // out.
  if (parent && parent->gameObject()->template_) raw->template_ = true;
  scene->adopt(std::move(obj));
  if (parent) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
  }
  w.refreshActivation(raw);
  return raw;
}

GameObject* GameObject::CreateTemplate(std::string name) {
  World& w = World::get();
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), w.activeScene(), true));
  GameObject* raw = obj.get();
  w.activeScene()->adopt(std::move(obj));
  return raw;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // The component is already owned and listed here, so whatever the World sets off can find it
  // with GetComponent.
  World::structureChanged();
  World::get().onComponentAttached(raw);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  World::get().refreshActivation(this);
}

GameObject* GameObject::Find(std::string_view n) {
  GameObject* found = nullptr;
  World::get().forEachObject([&](GameObject* o) {
    // The walk goes on after a match; the check on found keeps the first one.
    if (!found && o->activeInHierarchy_ && !o->destroyRequested_ && o->name == n) found = o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  GameObject* found = nullptr;
  World::get().forEachObject([&](GameObject* o) {
    if (!found && o->activeInHierarchy_ && !o->destroyRequested_ && o->tag == t) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  World::get().forEachObject([&](GameObject* o) {
    if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag == t) out.push_back(o);
  });
  return out;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is absent");
    return nullptr;
  }
  return World::get().instantiate(original, parent);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  // Placed once the copy is complete, so code that runs during the copying does not see this pose
  // yet.
  if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

void Destroy(GameObject* obj, float delay) {
  if (obj) World::get().requestDestroy(obj, delay);
}

void Destroy(Component* component, float delay) {
  if (!component) return;
  // Refused because transform_ points into the component list and each walk up or down the
  // hierarchy goes through it.
  if (auto* t = dynamic_cast<Transform*>(component)) {
    Log::Error("Destroy: a Transform cannot be removed from ", t->gameObject()->name);
    return;
  }
  World::get().requestDestroy(component, delay);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (obj) World::get().makePersistent(obj);
}

}  // namespace engine
