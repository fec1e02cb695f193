#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: owns its objects. The world keeps the active scene and the
// scene of objects that survive loads.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  int objectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class World;
  friend class GameObject;
  void adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> release(GameObject* obj);
  // Gives up, in one pass, every object asked to leave; the caller now owns them.
  void releaseAsked();
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
