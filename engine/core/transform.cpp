/*
 * Keeps the local pose as the source of truth and works out the world pose when it is read. The
 * local setters store a value, count the change and mark the subtree dirty; updateWorld() later
 * refreshes the ancestors and then this transform. World-space setters convert into the parent's
 * space and end in the local ones. Reparenting edits both sides of the link, then has the world
 * refresh the object's activation.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// An axis of (nearly) zero scale has no inverse and gives 0 instead of infinity: (2, 0, 4) becomes
// (0.5, 0, 0.25).
Vector3 safeInverseScale(Vector3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform::Transform() {
  isTransform_ = true;
}

Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {
  isTransform_ = true;
}

void Transform::markChanged() {
  if (marked_) return;
  hasChanged = true;
  worldDirty_ = true;
  noteMove();
  for (Transform* c : children_) c->markChanged();
  marked_ = true;
}

// Has no early exit on marked_, unlike markChanged(): a new parent may already be marked, and its
// promise that all below is dirty and noted must hold for the newcomer too.
void Transform::invalidateWorld() {
  worldDirty_ = true;
  noteMove();
  for (Transform* c : children_) c->invalidateWorld();
}

// Same formulas as walking up the chain on every read, so results match bit for bit.
void Transform::updateWorld() const {
  if (!worldDirty_) return;
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // The parent goes first because its cached values are read below; the climb ends at the first
    // clean ancestor.
    parent_->updateWorld();
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
  }
  worldDirty_ = false;
  marked_ = false;
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  ++changeCount_;
  markChanged();
}

void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  ++changeCount_;
  markChanged();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  ++changeCount_;
  markChanged();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  updateWorld();
  return worldPosition_;
}

void Transform::setPosition(Vector3 p) {
  // Under an unrotated parent at x = 10 with scale 2, a world x of 12 is stored as local 1.
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  updateWorld();
  return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
  setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  updateWorld();
  return worldScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 d = Quaternion::Inverse(rotation()) * (world - position());
  return Vector3::Scale(safeInverseScale(lossyScale()), d);
}

Vector3 Transform::TransformVector(Vector3 local) const {
  return rotation() * Vector3::Scale(lossyScale(), local);
}

void Transform::Translate(Vector3 delta, Space space) {
  // A Self delta is rotated but not scaled, so one unit stays one world unit on a scaled object.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  World::structureChanged();
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  invalidateWorld();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuses this transform itself and its descendants as the new parent, leaving everything
  // unchanged.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, while the old parent still counts in the pose.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  detachFromParent();
  World::structureChanged();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  invalidateWorld();
  if (worldPositionStays) {
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // World scale 6 under a parent of scale 2 becomes local 3. The direct write is marked and
    // counted by the setters that follow.
    localScale_ = Vector3::Scale(ws, safeInverseScale(ps));
    setRotation(wr);
    setPosition(wp);
  } else {
    ++changeCount_;
    markChanged();
  }
  // Activity depends on the parent, so a move can wake the object or switch it off.
  if (gameObject()) World::get().refreshActivation(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  // Takes one path part per round and goes down to the first child of that name. An empty path
  // never leaves this transform and so gives null.
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts the siblings without this one: moving A to 2 in [A, B, C] gives [B, C, A].
  // SetAsLastSibling() passes 3 there and relies on the clamp.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
