#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, and its place in the hierarchy.
// Every object has exactly one, created with it.
class Transform : public Component {
 public:
  Transform();
  Transform(const Transform& o);

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  // Product of the local scales up the hierarchy (exact without shear).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
  }
  // Rotates and translates without scale.
  Vector3 TransformVector(Vector3 local) const;

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 euler, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  // Turns forward at the point; a target at the object's own position changes nothing.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  Transform* root();
  // Keeps the world pose unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c" below this one.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* other) const;

  // Set whenever this transform or an ancestor moves; readers clear it and then read the
  // pose (a clear alone may not be set again until something reads a pose below).
  bool hasChanged = true;
  // Counts changes of this transform's own local pose, for systems that sync with it.
  uint64_t changeCount() const { return changeCount_; }

  // Systems that mirror a transform elsewhere (static colliders) hear of its moves
  // instead of polling it: the first change of its pose, or of an ancestor's, after
  // clearMoveNote() calls moveHook with it. Each watcher adds one and removes one.
  static inline void (*moveHook)(Transform*) = nullptr;
  void watchMoves(bool on) {
    watchers_ += on ? 1 : -1;
    unmarkUp();
  }
  bool watched() const { return watchers_ > 0; }
  void clearMoveNote() {
    moveNoted_ = false;
    unmarkUp();
  }

 private:
  void markChanged();
  void detachFromParent();
  // World pose, recomputed only after this transform or an ancestor moved.
  void updateWorld() const;
  void invalidateWorld();
  friend class GameObject;
  friend class World;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeCount_ = 0;
  int watchers_ = 0;
  bool moveNoted_ = false;
  // This transform and all below it are dirty and their moves noted, so marking them
  // again would change nothing. Cleared by a recompute here and by anything below that
  // could need marking again (a note cleared, a new watcher).
  mutable bool marked_ = false;
  void unmarkUp() {
    for (Transform* t = this; t; t = t->parent_) t->marked_ = false;
  }
  void noteMove() {
    if (watchers_ > 0 && !moveNoted_ && moveHook) {
      moveNoted_ = true;
      moveHook(this);
    }
  }
  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
