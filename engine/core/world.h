#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

class EngineModule;
struct SequenceState;

// Everything alive: the active scene, the scene of survivors, the update list,
// pending Starts and destructions, scheduled calls, sequences and the modules.
// Main thread only.
class World {
 public:
  static World& get();

  static void AddModule(EngineModule* m);
  static void RemoveModule(EngineModule* m);
  const std::vector<EngineModule*>& modules() const { return modules_; }
  // By index: a module may register another while being called.
  template <class F>
  void forEachModule(F&& f) {
    for (size_t i = 0; i < modules_.size(); ++i) f(modules_[i]);
  }

  // Destroys every object (with their OnDisable/OnDestroy), clears schedules, resets
  // the clock and time scale. Tests start from here.
  static void Reset();

  // Changes whenever a component is added or starts being destroyed, an object is copied
  // or a transform changes parent: what was found by walking up the hierarchy and
  // looking at components (a widget's canvas groups) holds while it stays the same.
  static uint64_t structureVersion() { return structureVersion_; }
  static void structureChanged() { ++structureVersion_; }

  Scene* activeScene() { return active_.get(); }
  Scene* persistentScene() { return persistent_.get(); }
  Scene* buildingScene() { return building_ ? active_.get() : nullptr; }
  bool isBuilding() const { return building_ > 0; }

  // Per-frame phases, in loop order.
  void runPendingStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void runScheduledCalls();
  void runSequences();
  void runDeferredDestruction();

  // Scene switching (used by SceneManager).
  void unloadActiveScene();
  void beginBuilding(std::unique_ptr<Scene> scene);
  void endBuilding();

  // Object model internals.
  void onComponentAttached(Component* c);
  void refreshActivation(GameObject* obj);
  void setComponentEnabled(Component* c, bool on);
  void requestDestroy(GameObject* obj, float delay);
  void requestDestroy(Component* c, float delay);
  void makePersistent(GameObject* obj);
  GameObject* instantiate(const GameObject* original, Transform* parent);

  void scheduleInvoke(Component* owner, MethodKey key, std::function<void()> fn, float delay,
                      float rate);
  void cancelInvoke(Component* owner, const MethodKey* key);
  bool isInvoking(const Component* owner, const MethodKey* key) const;
  SequenceHandle startSequence(Component* owner, Sequence s);
  void stopSequencesOf(Component* owner);
  void stopSequencesOf(GameObject* obj);

  template <class F>
  void forEachObject(F&& f) {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (size_t i = 0; i < s->objects_.size(); ++i) f(s->objects_[i].get());
  }

 private:
  World();
  void activate(GameObject* obj, bool parentActive);
  void awakeAndEnable(Component* c);
  void disable(Component* c);
  void registerBehaviour(Component* c);
  void unregisterBehaviour(Component* c);
  void leaveStep(Component* c, int step);
  template <class Call>
  void runStep(int step, Call call);
  void queueStart(Component* c);
  void destroyNow(GameObject* obj);
  void destroyComponentNow(Component* c);
  void collectSubtree(GameObject* obj, std::vector<GameObject*>& out);
  void compactBehaviours();

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<EngineModule*> modules_;
  // Per step, the registered components that have work for it, in registration
  // order; a removal leaves a hole, closed after the walk.
  struct StepList {
    std::vector<Component*> list;
    bool dirty = false;
  };
  StepList steps_[Component::kSteps];
  std::vector<Ref<Component>> pendingStarts_;
  struct DelayedDestroy {
    Ref<Object> target;
    bool isComponent;
    float at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct Scheduled {
    Ref<Component> owner;
    MethodKey key;
    std::function<void()> fn;
    float due;
    float rate;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Scheduled>> scheduled_;
  std::vector<std::shared_ptr<SequenceState>> sequences_;
  int building_ = 0;
  static inline uint64_t structureVersion_ = 1;
  friend class SequenceRunner;
  friend class Component;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::get().forEachObject([&](GameObject* o) {
    if (found || o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) return;
    found = o->GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::get().forEachObject([&](GameObject* o) {
    if (o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) return;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace engine
