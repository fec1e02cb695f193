#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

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

}  // namespace engine
