/*
 * Keeps a table of scenes by name and turns load requests into one scene switch. LoadScene only
 * stores the wanted name; LoadSceneAsync adds an operation whose progress updateAsyncLoads
 * advances until it stores its name in the same slot. performPendingSwitch then empties the slot,
 * tears down the old scene through World, runs the builder and tells modules and callbacks. All of
 * it shares one State, so the last name written before the switch wins.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
struct Entry {
  std::string name;
  int buildIndex;
  SceneManager::Builder builder;
};
struct PendingAsync {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
};
struct State {
  std::vector<Entry> registry;
  std::string pending;  // empty: no switch asked for
  std::shared_ptr<AsyncOperation> pendingOp;
  std::vector<PendingAsync> async;
  std::map<int, SceneManager::LoadedCallback> loaded;
  int nextId = 1;
};
State& state() {
  static State s;
  return s;
}
// The pointer goes into the registry vector, so it is good only until the next Register, which can
// move the entries.
const Entry* findByName(std::string_view name) {
  for (auto& e : state().registry)
    if (e.name == name) return &e;
  return nullptr;
}
const Entry* findByIndex(int index) {
  for (auto& e : state().registry)
    if (e.buildIndex == index) return &e;
  return nullptr;
}
}  // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
  auto& reg = state().registry;
  for (auto& e : reg)
    if (e.name == name) {
      // A known name is replaced in its own slot, so registering again changes neither the order
      // nor the number of entries.
      e = {std::move(name), buildIndex, std::move(builder)};
      return;
    }
  reg.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) {
  return findByName(name) != nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
  int count = 0;
  for (auto& e : state().registry)
    if (e.buildIndex >= 0) ++count;
  return count;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
  const Entry* e = findByIndex(buildIndex);
  return e ? e->name : std::string();
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!findByName(name)) {
    Log::Error("cannot load scene \"", name, "\": no scene of that name is registered");
    return false;
  }
  state().pending = std::string(name);
  // A direct load takes the switch from a background load that had claimed it, so that operation
  // is not marked done by it.
  state().pendingOp.reset();
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const Entry* e = findByIndex(buildIndex);
  if (!e) {
    Log::Error("cannot load scene ", buildIndex, ": no scene has that build index");
    return false;
  }
  return LoadScene(e->name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!findByName(name)) {
    Log::Error("cannot load scene \"", name, "\": no scene of that name is registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  state().async.push_back({op, std::string(name)});
  return op;
}

SceneInfo SceneManager::GetActiveScene() {
  Scene* s = World::get().activeScene();
  return {s->name(), s->buildIndex()};
}

Scene* SceneManager::activeScene() {
  return World::get().activeScene();
}

int SceneManager::AddSceneLoaded(LoadedCallback cb) {
  int id = state().nextId++;
  state().loaded[id] = std::move(cb);
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
  state().loaded.erase(id);
}

void SceneManager::updateAsyncLoads() {
  auto& list = state().async;
  for (auto& a : list) {
    AsyncOperation& op = *a.op;
    if (op.done_) continue;
    op.elapsed_ += Time::unscaledDeltaTime;
    ++op.frames_;
    // With 0.3 seconds to load and 0.1 elapsed, p is 0.9 * 0.1 / 0.3 = 0.3. A load time of zero or
    // less reaches 0.9 on the first update.
    float p = simulatedLoadSeconds > 0.0f ? 0.9f * op.elapsed_ / simulatedLoadSeconds : 0.9f;
    op.progress_ = p < 0.9f ? p : 0.9f;
    // With activation held back the load stays in the list at 0.9. Several ready at once overwrite
    // each other, so the last in the list gets the switch.
    if (op.progress_ >= 0.9f && op.allowSceneActivation) {
      state().pending = a.name;
      state().pendingOp = a.op;
    }
  }
}

bool SceneManager::switchPending() {
  return !state().pending.empty();
}

void SceneManager::performPendingSwitch() {
  State& st = state();
  if (st.pending.empty()) return;
  const Entry* e = findByName(st.pending);
  std::shared_ptr<AsyncOperation> op = st.pendingOp;
  // Emptied before anything runs, so a load asked for by the builder or a callback stays pending
  // for the next call.
  st.pending.clear();
  st.pendingOp.reset();
  if (!e) return;
  // Only the load that performs the switch completes; other background loads are dropped.
  st.async.clear();
  Entry entry = *e;  // the builder may register scenes

  World& w = World::get();
  w.unloadActiveScene();
  Time::timeSinceLevelLoad = 0.0f;
  w.beginBuilding(std::make_unique<Scene>(entry.name, entry.buildIndex));
  if (entry.builder) entry.builder();
  w.endBuilding();
  w.forEachModule([&](EngineModule* m) { m->OnSceneLoaded(); });
  SceneInfo info{entry.name, entry.buildIndex};
  // A copy, so a callback may add or remove callbacks while the loop runs; one removed now is
  // still called this time.
  auto callbacks = st.loaded;
  for (auto& [id, cb] : callbacks) cb(info);
  w.runPendingStarts();
  if (op) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  Log::Debug("scene \"", entry.name, "\" loaded");
}

void SceneManager::clearRegistry() {
  state().registry.clear();
  resetState();
}

void SceneManager::resetState() {
  state().pending.clear();
  state().pendingOp.reset();
  state().async.clear();
}

}  // namespace engine
