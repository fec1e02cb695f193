/*
 * Runs the life of scene objects: it wakes and disables components, calls their per-frame steps,
 * timed calls and sequences, copies objects and destroys them. Callbacks may add, disable or
 * destroy things at any moment, so loops go by index, queues are swapped out before they are
 * worked through, and weak Refs are checked again before use. Requested destruction waits for
 * runDeferredDestruction(), while unloading a scene and Reset() destroy its roots directly.
 * Between beginBuilding() and the outermost endBuilding(), objects of the active scene stay
 * asleep.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine_module.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/sequence_state.h"
#include "engine/core/time.h"

namespace engine {

World& World::get() {
  static World world;
  return world;
}

World::World()
    : active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

void World::AddModule(EngineModule* m) {
  auto& mods = get().modules_;
  if (std::find(mods.begin(), mods.end(), m) == mods.end()) mods.push_back(m);
}

void World::RemoveModule(EngineModule* m) {
  auto& mods = get().modules_;
  mods.erase(std::remove(mods.begin(), mods.end(), m), mods.end());
}

// ---------------------------------------------------------------- activation

void World::refreshActivation(GameObject* obj) {
  if (building_ && obj->scene_ == active_.get()) return;  // activated when the builder returns
  Transform* p = obj->transform_->parent_;
  // A root counts as having an active parent.
  activate(obj, p ? p->gameObject_->activeInHierarchy_ : true);
}

void World::activate(GameObject* obj, bool parentActive) {
  bool now = parentActive && obj->activeSelf_ && !obj->template_;
  // Children follow this flag, so when it does not change there is nothing to pass down.
  if (now == obj->activeInHierarchy_) return;
  // Set before the callbacks run. If an Awake or OnEnable deactivates the object, the nested call
  // clears the flag, and the loops below see that and stop.
  obj->activeInHierarchy_ = now;
  if (now) {
    for (size_t i = 0; i < obj->components_.size() && obj->activeInHierarchy_; ++i)
      awakeAndEnable(obj->components_[i].get());
    // Walks a copy, because callbacks may reparent children; the parent_ test skips those that
    // have moved away.
    std::vector<Transform*> kids = obj->transform_->children_;
    for (Transform* k : kids)
      if (obj->activeInHierarchy_ && k->parent_ == obj->transform_) activate(k->gameObject_, true);
  } else {
    for (size_t i = 0; i < obj->components_.size(); ++i) disable(obj->components_[i].get());
    stopSequencesOf(obj);
    forEachModule([&](EngineModule* m) { m->OnObjectDeactivated(*obj); });
    std::vector<Transform*> kids = obj->transform_->children_;
    for (Transform* k : kids)
      if (k->parent_ == obj->transform_) activate(k->gameObject_, false);
  }
}

void World::awakeAndEnable(Component* c) {
  if (c->isTransform_ || c->destroying_) return;
  GameObject* obj = c->gameObject_;
  // Awake comes before the enabled_ test, so a disabled component on an active object still gets
  // it. The flag is set first, so a component that enables itself inside Awake does not run it
  // twice.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!obj->activeInHierarchy_ || c->destroying_) return;
  }
  if (c->enabled_ && !c->registered_) {
    // Registered before OnEnable, so that a component disabling itself in there is found by
    // disable() and gets its OnDisable.
    registerBehaviour(c);
    c->OnEnable();
    queueStart(c);
  }
}

void World::disable(Component* c) {
  if (!c->registered_) return;
  unregisterBehaviour(c);
  c->OnDisable();
}

void World::setComponentEnabled(Component* c, bool on) {
  // Kept even while the object is inactive; awakeAndEnable() reads it at the next activation.
  c->enabled_ = on;
  GameObject* obj = c->gameObject_;
  if (!obj || !obj->activeInHierarchy_) return;
  if (on)
    awakeAndEnable(c);
  else
    disable(c);
}

void World::onComponentAttached(Component* c) {
  GameObject* obj = c->gameObject_;
  if (building_ && obj->scene_ == active_.get()) return;
  if (obj->activeInHierarchy_) awakeAndEnable(c);
}

void World::registerBehaviour(Component* c) {
  c->registered_ = true;
  for (int step = 0; step < Component::kSteps; ++step) {
    if (c->noStep_[step]) continue;
    std::vector<Component*>& list = steps_[step].list;
    // The slot is remembered so that leaveStep() finds the entry without a search.
    c->stepSlot_[step] = static_cast<int>(list.size());
    list.push_back(c);
  }
}

void World::unregisterBehaviour(Component* c) {
  c->registered_ = false;
  for (int step = 0; step < Component::kSteps; ++step) leaveStep(c, step);
}

void World::leaveStep(Component* c, int step) {
  StepList& s = steps_[step];
  int slot = c->stepSlot_[step];
  if (slot >= 0 && slot < static_cast<int>(s.list.size()) &&
      s.list[static_cast<size_t>(slot)] == c) {
    // Nulled, not erased: runStep() may be walking this list by index, and an erase would shift
    // the next component into the slot just passed and skip it.
    s.list[static_cast<size_t>(slot)] = nullptr;
    s.dirty = true;
  }
  c->stepSlot_[step] = -1;
}

void World::compactBehaviours() {
  for (int step = 0; step < Component::kSteps; ++step) {
    StepList& s = steps_[step];
    if (!s.dirty) continue;
    // Closes the gaps in order and corrects the slots: in [A, null, C], C moves from 2 to 1.
    // Running this inside a step would shift entries under the loop's index.
    size_t out = 0;
    for (size_t i = 0; i < s.list.size(); ++i) {
      Component* c = s.list[i];
      if (!c) continue;
      c->stepSlot_[step] = static_cast<int>(out);
      s.list[out++] = c;
    }
    s.list.resize(out);
    s.dirty = false;
  }
}

void World::queueStart(Component* c) {
  // A component switched off and on again before its Start keeps a single place in the queue.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStarts_.emplace_back(c);
}

// ---------------------------------------------------------------- phases

void World::runPendingStarts() {
  // Start may create objects whose components queue a Start of their own; the loop goes on until
  // those have run too.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component that was disabled while waiting can be queued
      // again by its next enabling.
      c->startQueued_ = false;
      if (c->started_ || !c->registered_ || c->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// By index: a call may add to the list. A component whose type turns out to have no
// work of its own for the step leaves that list for good.
template <class Call>
void World::runStep(int step, Call call) {
  std::vector<Component*>& list = steps_[step].list;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // Null marks a component that left during a step. One enabled mid-step is already listed, but
    // is passed over until its Start has run.
    if (!c || !c->started_) continue;
    call(c);
    // The slot is compared before c is read, since the call may have taken c out of the list.
    if (i < list.size() && list[i] == c && c->noStep_[step]) leaveStep(c, step);
  }
  compactBehaviours();
}

void World::runFixedUpdate() {
  runStep(Component::kFixedStep, [](Component* c) { c->FixedUpdate(); });
}

void World::runUpdate() {
  runStep(Component::kUpdateStep, [](Component* c) { c->Update(); });
}

void World::runLateUpdate() {
  runStep(Component::kLateStep, [](Component* c) { c->LateUpdate(); });
}

// ---------------------------------------------------------------- scheduled calls

void World::scheduleInvoke(Component* owner, MethodKey key, std::function<void()> fn, float delay,
                           float rate) {
  if (rate == 0.0f) rate = Time::fixedDeltaTime;  // a zero rate would spin forever
  auto s = std::make_unique<Scheduled>();
  s->owner = owner;
  s->key = key;
  s->fn = std::move(fn);
  // A negative delay counts as zero, and even then the call waits for runScheduledCalls() to reach
  // it.
  s->due = Time::time + std::max(0.0f, delay);
  s->rate = rate;
  scheduled_.push_back(std::move(s));
}

void World::cancelInvoke(Component* owner, const MethodKey* key) {
  // Only marks the entries, so that a running call can cancel itself or others;
  // runScheduledCalls() erases them after its loop. A null key matches every call of the owner.
  for (auto& s : scheduled_)
    if (s->owner.get() == owner && (!key || s->key == *key)) s->cancelled = true;
}

bool World::isInvoking(const Component* owner, const MethodKey* key) const {
  for (auto& s : scheduled_)
    if (!s->cancelled && s->owner.get() == owner && (!key || s->key == *key)) return true;
  return false;
}

void World::runScheduledCalls() {
  // The count is taken up front, so calls scheduled by these calls wait for the next pass.
  size_t n = scheduled_.size();
  for (size_t i = 0; i < n && i < scheduled_.size(); ++i) {
    Scheduled* s = scheduled_[i].get();
    if (s->cancelled || !s->owner) {
      s->cancelled = true;
      continue;
    }
    if (Time::time < s->due) continue;
    // The next due time is counted from the last one, not from now, so lateness does not add up:
    // due at 1.0 with rate 0.5 and run at 1.1, it is next due at 1.5. A pass makes at most one
    // call per entry, even when several are overdue. A rate below zero means a single call.
    if (s->rate > 0.0f)
      s->due += s->rate;
    else
      s->cancelled = true;
    std::function<void()> fn = s->fn;  // the call may cancel or schedule others
    fn();
  }
  scheduled_.erase(
      std::remove_if(scheduled_.begin(), scheduled_.end(),
                     [](const std::unique_ptr<Scheduled>& s) { return s->cancelled || !s->owner; }),
      scheduled_.end());
}

// ---------------------------------------------------------------- sequences

SequenceHandle World::startSequence(Component* owner, Sequence s) {
  // On refusal the unstarted coroutine goes down with the Sequence parameter, and the caller gets
  // an empty handle.
  if (!owner->gameObject_ || !owner->gameObject_->activeInHierarchy_ || owner->destroying_) {
    Log::Warning("a sequence cannot start on inactive object ",
                 owner->gameObject_ ? owner->gameObject_->name : std::string("(none)"));
    return {};
  }
  auto state = std::make_shared<SequenceState>();
  state->owner = owner;
  state->ownerObject = owner->gameObject_;
  // From here on the state owns the frame and destroys it.
  state->root = s.release();
  if (!state->root) return {};
  state->resumePoint = state->root;
  // Listed before its first run, so that a sequence which deactivates its own object is found and
  // stopped. That run happens inside this call, up to the first wait.
  sequences_.push_back(state);
  state->resume();
  return SequenceHandle(state);
}

void World::runSequences() {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    // Holds its own share: the resumed code may start sequences, and the list may then move its
    // elements.
    std::shared_ptr<SequenceState> s = sequences_[i];
    if (s->finished || s->stopped) continue;
    if (!s->owner) {
      s->stop();
      continue;
    }
    if (s->ready()) s->resume();
  }
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(),
                     [](const std::shared_ptr<SequenceState>& s) { return s->finished; }),
      sequences_.end());
}

void World::stopSequencesOf(Component* owner) {
  for (auto& s : sequences_)
    if (s->owner.get() == owner) s->stop();
}

void World::stopSequencesOf(GameObject* obj) {
  for (auto& s : sequences_)
    if (s->ownerObject == obj && !s->finished) s->stop();
}

// ---------------------------------------------------------------- destruction

void World::collectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
  // Parents come before their children; destroyNow() counts on that for refs[0] and for its
  // reverse walk.
  out.push_back(obj);
  for (Transform* k : obj->transform_->children_) collectSubtree(k->gameObject_, out);
}

void World::requestDestroy(GameObject* obj, float delay) {
  if (delay > 0.0f) {
    // The Ref does not keep the target alive; if it is gone when the time comes, the entry is
    // passed over.
    delayedDestroys_.push_back({Ref<Object>(obj), false, Time::time + delay});
    return;
  }
  if (obj->destroyRequested_) return;
  std::vector<GameObject*> tree;
  collectSubtree(obj, tree);
  // The whole subtree is flagged and announced now, though only the top object is queued. Parts
  // flagged by an earlier request are not announced twice.
  for (GameObject* o : tree) {
    if (o->destroyRequested_) continue;
    o->destroyRequested_ = true;
    forEachModule([&](EngineModule* m) { m->OnObjectDestroying(*o); });
  }
  destroyQueue_.emplace_back(obj);
}

void World::requestDestroy(Component* c, float delay) {
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(c), true, Time::time + delay});
    return;
  }
  if (c->destroying_) return;
  componentDestroyQueue_.emplace_back(c);
}

void World::destroyComponentNow(Component* c) {
  GameObject* obj = c->gameObject_;
  // OnDisable comes first, while the component is not yet marked as going. Then its sequences and
  // timed calls end, and OnDestroy follows only if Awake has run.
  disable(c);
  c->destroying_ = true;
  structureChanged();
  stopSequencesOf(c);
  cancelInvoke(c, nullptr);
  if (c->awoken_) c->OnDestroy();
  auto& comps = obj->components_;
  // Looked up after the callbacks, which may have changed the list. The component is taken out
  // before it is deleted, so the object no longer lists it by then.
  auto it = std::find_if(comps.begin(), comps.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != comps.end()) {
    std::unique_ptr<Component> dying = std::move(*it);
    comps.erase(it);
    dying->expire();
  }
}

void World::destroyNow(GameObject* obj) {
  std::vector<GameObject*> tree;
  collectSubtree(obj, tree);
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  // Leave activity first (OnDisable), as deactivation would, then OnDestroy.
  if (obj->activeInHierarchy_) {
    obj->activeSelf_ = false;
    refreshActivation(obj);
  }
  // OnDestroy goes from parent to child, the opposite of the deletion order below. Roots that come
  // straight from unloading or Reset() have not been announced to the modules yet, so that is made
  // up here.
  for (auto& r : refs) {
    GameObject* o = r.get();
    if (!o) continue;
    if (!o->destroyRequested_) {
      o->destroyRequested_ = true;
      forEachModule([&](EngineModule* m) { m->OnObjectDestroying(*o); });
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      structureChanged();
      stopSequencesOf(c);
      cancelInvoke(c, nullptr);
      if (c->awoken_ && !c->isTransform_) c->OnDestroy();
    }
  }
  // A callback may have destroyed the top object itself; obj must not be touched after that.
  if (!refs[0]) return;
  obj->transform_->detachFromParent();
  // Children first, so no object outlives its parent even briefly.
  std::vector<GameObject*> dying;
  dying.reserve(refs.size());
  Scene* scenes[2] = {nullptr, nullptr};
  bool otherScene = false;
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* o = it->get();
    if (!o) continue;
    o->transform_->children_.clear();
    o->transform_->parent_ = nullptr;
    o->sceneExit_ = 1;
    dying.push_back(o);
    // Notes up to two different scenes, enough for the active and the persistent one; a third sets
    // otherScene and is dealt with separately.
    if (!scenes[0] || scenes[0] == o->scene_)
      scenes[0] = o->scene_;
    else if (!scenes[1] || scenes[1] == o->scene_)
      scenes[1] = o->scene_;
    else
      otherScene = true;
  }
  // One pass over each scene: a search and an erase per object made clearing a
  // big scene quadratic.
  for (Scene* s : scenes)
    if (s) s->releaseAsked();
  if (otherScene)
    for (GameObject* o : dying)
      if (o->sceneExit_ == 1) o->scene_->releaseAsked();
  // 2 means the scene has given the object up, and the unique_ptr deletes it here. Any other still
  // belongs to its scene, so only the mark is reset.
  for (GameObject* o : dying)
    if (o->sceneExit_ == 2) {
      std::unique_ptr<GameObject> owned(o);
    } else {
      o->sceneExit_ = 0;
    }
}

void World::runDeferredDestruction() {
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    // Puts entries not yet due in front and due ones behind, each group in request order: at time
    // 5, entries for 4, 9 and 3 become 9 | 4, 3.
    auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                    [](const DelayedDestroy& d) { return Time::time < d.at; });
    due.assign(it, delayedDestroys_.end());
    delayedDestroys_.erase(it, delayedDestroys_.end());
    for (auto& d : due) {
      Object* o = d.target.get();
      if (!o) continue;
      if (d.isComponent)
        requestDestroy(static_cast<Component*>(o), 0.0f);
      else
        requestDestroy(static_cast<GameObject*>(o), 0.0f);
    }
  }
  // An OnDestroy may ask for more destruction; it lands in the emptied queues and is handled in
  // another round of this same call.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) destroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) destroyNow(o);
  }
  compactBehaviours();
}

// ---------------------------------------------------------------- scenes

void World::unloadActiveScene() {
  forEachModule([&](EngineModule* m) { m->OnSceneUnloading(); });
  for (GameObject* root : active_->GetRootGameObjects()) {
    Ref<GameObject> r(root);
    if (r) destroyNow(root);
  }
  // Whatever OnDestroy asked for, and the templates.
  runDeferredDestruction();
  for (auto& o : active_->objects_) o->destroyRequested_ = true;
  active_->objects_.clear();
}

void World::beginBuilding(std::unique_ptr<Scene> scene) {
  active_ = std::move(scene);
  // A counter, so that with nested builds only the last endBuilding() wakes the objects.
  ++building_;
}

void World::endBuilding() {
  if (--building_ > 0) return;
  // Survivors made by the builder (DontDestroyOnLoad) wake with the rest.
  for (Scene* s : {active_.get(), persistent_.get()})
    for (GameObject* root : s->GetRootGameObjects()) {
      Ref<GameObject> r(root);
      if (r) refreshActivation(root);
    }
}

void World::makePersistent(GameObject* obj) {
  if (obj->transform_->parent_) {
    Log::Warning("DontDestroyOnLoad keeps whole roots: keeping ",
                 obj->transform()->root()->gameObject()->name);
    obj = obj->transform()->root()->gameObject();
  }
  if (obj->scene_ == persistent_.get()) return;
  std::vector<GameObject*> tree;
  collectSubtree(obj, tree);
  // A scene owns parents and children alike in one flat list, so each is handed over by itself.
  // The pointers between them stay valid, as only the ownership moves.
  for (GameObject* o : tree) {
    std::unique_ptr<GameObject> owned = o->scene_->release(o);
    if (owned) persistent_->adopt(std::move(owned));
  }
}

GameObject* World::instantiate(const GameObject* original, Transform* parent) {
  structureChanged();
  Scene* scene = parent ? parent->gameObject_->scene_ : active_.get();
  // Each original part and its copy, to repoint the references copied along.
  detail::RefCopyLog::Copies copies;
  detail::RefCopyLog refs;
  // Puts the outer log back even if copying throws.
  struct Noting {
    detail::RefCopyLog* outer;
    ~Noting() { detail::RefCopyLog::current() = outer; }
  } noting{std::exchange(detail::RefCopyLog::current(), &refs)};
  std::function<GameObject*(const GameObject*, Transform*)> copy =
      [&](const GameObject* src, Transform* under) -> GameObject* {
    auto obj = std::unique_ptr<GameObject>(new GameObject(src->name, scene, false));
    GameObject* o = obj.get();
    o->tag = src->tag;
    o->layer = src->layer;
    o->activeSelf_ = src->activeSelf_;
    Transform* t = o->transform_;
    // Written straight to the fields: a new transform starts out dirty, so its world pose is
    // worked out at the first read.
    t->localPosition_ = src->transform_->localPosition_;
    t->localRotation_ = src->transform_->localRotation_;
    t->localScale_ = src->transform_->localScale_;
    scene->adopt(std::move(obj));
    copies[src] = o;
    copies[src->transform_] = t;
    if (under) {
      t->parent_ = under;
      under->children_.push_back(t);
    }
    // Starts at 1, as the transform in slot 0 came with the new object and its pose is already
    // copied.
    for (size_t i = 1; i < src->components_.size(); ++i) {
      const Component* c = src->components_[i].get();
      if (c->destroying_) continue;
      if (!c->cloner_) {
        Log::Error("Instantiate: a component of ", src->name, " cannot be copied");
        continue;
      }
      std::unique_ptr<Component> clone = c->cloner_(*c);
      copies[c] = clone.get();
      // Attached without onComponentAttached(), so no Awake runs on a half-copied tree.
      clone->gameObject_ = o;
      clone->cloner_ = c->cloner_;
      o->components_.push_back(std::move(clone));
    }
    for (Transform* k : src->transform_->children_) copy(k->gameObject_, t);
    return o;
  };
  GameObject* root = copy(original, parent);
  // Logging ends before activation, so that references copied by the new components' Awake do not
  // land in this log. References into the original are then pointed at the copies, also before any
  // Awake can read them.
  detail::RefCopyLog::current() = noting.outer;
  refs.apply(copies);
  if (!(building_ && scene == active_.get())) {
    // Awake/OnEnable for the copy's components, which were attached silently.
    Transform* p = root->transform_->parent_;
    activate(root, p ? p->gameObject_->activeInHierarchy_ : true);
  }
  return root;
}

// ---------------------------------------------------------------- reset

void World::Reset() {
  World& w = get();
  // Objects go first and through the usual callbacks, while the modules, the queues and the clock
  // still hold their state.
  for (Scene* s : {w.active_.get(), w.persistent_.get()}) {
    for (GameObject* root : s->GetRootGameObjects()) {
      Ref<GameObject> r(root);
      if (r) w.destroyNow(root);
    }
  }
  w.runDeferredDestruction();
  w.active_ = std::make_unique<Scene>("", -1);
  w.persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  for (StepList& s : w.steps_) s = StepList{};
  w.pendingStarts_.clear();
  w.delayedDestroys_.clear();
  w.destroyQueue_.clear();
  w.componentDestroyQueue_.clear();
  w.scheduled_.clear();
  // Handles elsewhere may share these states, so clearing the list alone need not end them; stop()
  // does.
  for (auto& s : w.sequences_) s->stop();
  w.sequences_.clear();
  w.building_ = 0;
  // The modules themselves stay registered.
  w.forEachModule([&](EngineModule* m) { m->OnReset(); });
  MainThreadQueue::Clear();
  SceneManager::resetState();
  MainLoop::reset();
  // Back to the starting values in Time, after the last OnDestroy that might read the clock.
  Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
  Time::fixedDeltaTime = 0.02f;
  Time::time = Time::unscaledTime = Time::fixedTime = Time::timeSinceLevelLoad = 0.0f;
  Time::timeScale = 1.0f;
  Time::frameCount = 0;
  Time::inFixedTimeStep = false;
  Application::clearQuit();
}

}  // namespace engine
