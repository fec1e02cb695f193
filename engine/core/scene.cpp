/*
 * Holds a scene's objects in creation or adoption order and moves their ownership in and out.
 * Removal keeps the order of the remaining objects.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// Defined here, where GameObject is complete and can be deleted.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform()->parent() && !o->isTemplate()) out.push_back(o.get());
  return out;
}

void Scene::adopt(std::unique_ptr<GameObject> obj) {
  obj->scene_ = this;
  objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::release(GameObject* obj) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [obj](const std::unique_ptr<GameObject>& p) { return p.get() == obj; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  objects_.erase(it);
  return out;
}

void Scene::releaseAsked() {
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->sceneExit_ == 1) {
      // Ownership is dropped without deleting, so whoever set the mark must still hold the
      // pointer.
      o->sceneExit_ = 2;
      (void)objects_[i].release();
    } else {
      // With A, B, C and B leaving, C moves to slot 1, kept ends at 2 and the emptied tail is
      // erased.
      if (kept != i) objects_[kept] = std::move(objects_[i]);
      ++kept;
    }
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
}

}  // namespace engine
