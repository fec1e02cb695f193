/*
 * Builds animations and passes control calls on to the one TweenSystem. The typed entry points
 * reduce to four builders, which ask the system to add a state for the object, fill in its axes,
 * values and duration, and wrap it in a handle. When the system returns no state, the builder
 * returns an empty handle on which chained setters do nothing. Handles refer to the state weakly,
 * so settings chained after the call write straight into the state the system keeps.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/tween/tween_system.h"

namespace engine {
namespace {

using Target = TweenState::Target;
using Shape = TweenState::Shape;

// NaN would make every ordered comparison false, so it becomes 0; negative and infinite durations
// pass unchanged.
float sanitizeDuration(float d) {
  return std::isnan(d) ? 0.0f : d;
}

uint8_t maskOf(Axes a) {
  return static_cast<uint8_t>(a);
}

// Uses the bit values of Axes: (0.2, 0.2, 0) gives 1 | 2 = 3, which leaves z out. A NaN component
// counts as non-zero.
uint8_t nonZeroAxes(Vector3 v) {
  return static_cast<uint8_t>((v.x != 0 ? 1 : 0) | (v.y != 0 ? 2 : 0) | (v.z != 0 ? 4 : 0));
}

Target positionTarget(Space space) {
  return space == Space::World ? Target::Position : Target::LocalPosition;
}

// Both ends are fixed at the call, unlike in makeTo. Packing spreads T over the first dims of four
// floats, 2 for a Vector2 and 4 for a Color.
template <class T>
ValueTween<T> makeValue(GameObject* owner, T from, T to, float duration) {
  auto s = TweenSystem::get().add(owner, Target::Value);
  if (!s) return {};
  s->dims = tween_detail::Packing<T>::dims;
  s->from = tween_detail::Packing<T>::pack(from);
  s->to = tween_detail::Packing<T>::pack(to);
  s->duration = sanitizeDuration(duration);
  return ValueTween<T>(s);
}

TweenHandle makeTo(GameObject* obj, Target target, Vector3 to, float duration, uint8_t axes) {
  auto s = TweenSystem::get().add(obj, target);
  if (!s) return {};
  s->dims = 3;
  s->axes = axes;
  s->to = {to.x, to.y, to.z, 0};
  // The start is left open here and taken from the object when play begins, so movement during a
  // delay does not cause a jump back.
  s->fromAtBegin = true;
  s->duration = sanitizeDuration(duration);
  return TweenHandle(s);
}

// Jumps to `from` now and animates back to the value at the call.
TweenHandle makeFrom(GameObject* obj, Target target, Vector3 from, float duration, uint8_t axes) {
  auto s = TweenSystem::get().add(obj, target);
  if (!s) return {};
  s->dims = 3;
  s->axes = axes;
  // Must be read before the write below, or the animation would end at `from`. With the object at
  // (5, 2, 0) and x = 1 on the X axis, `to` is (5, 2, 0) and `from` becomes (1, 2, 0), since the
  // copy keeps the unmasked axes at their current values.
  s->to = TweenSystem::read(*s);
  s->from = s->to;
  for (int i = 0; i < 3; ++i)
    if (axes & (1 << i)) s->from[i] = i == 0 ? from.x : (i == 1 ? from.y : from.z);
  s->duration = sanitizeDuration(duration);
  // Happens inside the call, so a delay chained afterwards starts with the object already at
  // `from`.
  TweenSystem::write(*s, s->from);
  return TweenHandle(s);
}

// `to` holds an amount here, not an end value, and `shape` marks it as such. An all-zero amount
// gives an empty axis mask, and a non-finite frequency becomes 0.
TweenHandle makeRelative(GameObject* obj, Target target, Shape shape, Vector3 amount,
                         float duration, Ease ease, float frequency) {
  auto s = TweenSystem::get().add(obj, target);
  if (!s) return {};
  s->dims = 3;
  s->shape = shape;
  s->axes = nonZeroAxes(amount);
  s->to = {amount.x, amount.y, amount.z, 0};
  s->ease = ease;
  s->frequency = std::isfinite(frequency) ? frequency : 0.0f;
  s->duration = sanitizeDuration(duration);
  return TweenHandle(s);
}

}  // namespace

// ---------------------------------------------------------------- handles

TweenRef::TweenRef(const std::shared_ptr<TweenState>& s)
    : state_(s), id_(s ? s->id : TweenId::None) {}

// A state can outlast its animation with `dead` set, so a successful lock alone does not mean it
// runs. The raw pointer is for immediate use and must not be stored.
TweenState* TweenRef::live() const {
  std::shared_ptr<TweenState> s = state_.lock();
  return s && !s->dead ? s.get() : nullptr;  // the system keeps it alive meanwhile
}

bool TweenRef::running() const {
  return live() != nullptr;
}

float TweenRef::timeLeft() const {
  TweenState* s = live();
  return s ? TweenSystem::timeLeft(*s) : 0.0f;
}

void TweenRef::cancel() const {
  if (TweenState* s = live()) TweenSystem::get().kill(*s);
}

// Holds an owning pointer for the whole call, so the state stays valid even if the completion
// callback makes the system drop it.
void TweenRef::complete(bool runOnComplete) const {
  std::shared_ptr<TweenState> s = state_.lock();
  if (s) TweenSystem::get().complete(*s, runOnComplete);
}

// Replaces any callback set before. The shared pointer lets code that has copied it finish calling
// the old function while a new one is set.
void TweenRef::setOnValue(std::function<void(const TweenValue&)> fn) const {
  if (TweenState* s = live())
    s->onValue = std::make_shared<const std::function<void(const TweenValue&)>>(std::move(fn));
}

// ---------------------------------------------------------------- value animations

ValueTween<float> Tween::Value(GameObject* owner, float from, float to, float duration) {
  return makeValue(owner, from, to, duration);
}
ValueTween<Vector2> Tween::Value(GameObject* owner, Vector2 from, Vector2 to, float duration) {
  return makeValue(owner, from, to, duration);
}
ValueTween<Vector3> Tween::Value(GameObject* owner, Vector3 from, Vector3 to, float duration) {
  return makeValue(owner, from, to, duration);
}
ValueTween<Color> Tween::Value(GameObject* owner, Color from, Color to, float duration) {
  return makeValue(owner, from, to, duration);
}

// ---------------------------------------------------------------- moves

TweenHandle Tween::Move(GameObject* obj, Vector3 to, float duration, Space space, Axes axes) {
  return makeTo(obj, positionTarget(space), to, duration, maskOf(axes));
}
TweenHandle Tween::MoveLocal(GameObject* obj, Vector3 to, float duration) {
  return Move(obj, to, duration, Space::Self);
}
// The zeros are placeholders: the mask selects x alone, so MoveX(obj, 3, 1) leaves y and z as they
// are. The other single-axis calls work the same way.
TweenHandle Tween::MoveX(GameObject* obj, float x, float duration) {
  return Move(obj, {x, 0, 0}, duration, Space::World, Axes::X);
}
TweenHandle Tween::MoveY(GameObject* obj, float y, float duration) {
  return Move(obj, {0, y, 0}, duration, Space::World, Axes::Y);
}
TweenHandle Tween::MoveZ(GameObject* obj, float z, float duration) {
  return Move(obj, {0, 0, z}, duration, Space::World, Axes::Z);
}
TweenHandle Tween::MoveLocalX(GameObject* obj, float x, float duration) {
  return Move(obj, {x, 0, 0}, duration, Space::Self, Axes::X);
}
TweenHandle Tween::MoveLocalY(GameObject* obj, float y, float duration) {
  return Move(obj, {0, y, 0}, duration, Space::Self, Axes::Y);
}
TweenHandle Tween::MoveLocalZ(GameObject* obj, float z, float duration) {
  return Move(obj, {0, 0, z}, duration, Space::Self, Axes::Z);
}

TweenHandle Tween::MoveFrom(GameObject* obj, Vector3 from, float duration, Space space, Axes axes) {
  return makeFrom(obj, positionTarget(space), from, duration, maskOf(axes));
}
TweenHandle Tween::MoveLocalFrom(GameObject* obj, Vector3 from, float duration) {
  return MoveFrom(obj, from, duration, Space::Self);
}
TweenHandle Tween::MoveFromX(GameObject* obj, float x, float duration) {
  return MoveFrom(obj, {x, 0, 0}, duration, Space::World, Axes::X);
}
TweenHandle Tween::MoveFromY(GameObject* obj, float y, float duration) {
  return MoveFrom(obj, {0, y, 0}, duration, Space::World, Axes::Y);
}
TweenHandle Tween::MoveLocalFromX(GameObject* obj, float x, float duration) {
  return MoveFrom(obj, {x, 0, 0}, duration, Space::Self, Axes::X);
}
TweenHandle Tween::MoveLocalFromY(GameObject* obj, float y, float duration) {
  return MoveFrom(obj, {0, y, 0}, duration, Space::Self, Axes::Y);
}

// ---------------------------------------------------------------- scale

TweenHandle Tween::Scale(GameObject* obj, Vector3 to, float duration) {
  return makeTo(obj, Target::Scale, to, duration, maskOf(Axes::XYZ));
}
// The mask must leave out z, or the placeholder 0 would flatten the object.
TweenHandle Tween::Scale(GameObject* obj, Vector2 toXY, float duration) {
  return makeTo(obj, Target::Scale, {toXY.x, toXY.y, 0}, duration, maskOf(Axes::XY));
}
TweenHandle Tween::ScaleX(GameObject* obj, float x, float duration) {
  return makeTo(obj, Target::Scale, {x, 0, 0}, duration, maskOf(Axes::X));
}
TweenHandle Tween::ScaleY(GameObject* obj, float y, float duration) {
  return makeTo(obj, Target::Scale, {0, y, 0}, duration, maskOf(Axes::Y));
}
TweenHandle Tween::ScaleZ(GameObject* obj, float z, float duration) {
  return makeTo(obj, Target::Scale, {0, 0, z}, duration, maskOf(Axes::Z));
}
TweenHandle Tween::ScaleFrom(GameObject* obj, Vector3 from, float duration) {
  return makeFrom(obj, Target::Scale, from, duration, maskOf(Axes::XYZ));
}
TweenHandle Tween::ScaleFrom(GameObject* obj, Vector2 fromXY, float duration) {
  return makeFrom(obj, Target::Scale, {fromXY.x, fromXY.y, 0}, duration, maskOf(Axes::XY));
}

// ---------------------------------------------------------------- punch and shake

TweenHandle Tween::PunchScale(GameObject* obj, Vector3 amount, float duration) {
  return makeRelative(obj, Target::Scale, Shape::Offset, amount, duration, Ease::Punch, 0);
}
TweenHandle Tween::PunchPosition(GameObject* obj, Vector3 amount, float duration) {
  return makeRelative(obj, Target::LocalPosition, Shape::Offset, amount, duration, Ease::Punch, 0);
}
TweenHandle Tween::ShakeScale(GameObject* obj, Vector3 strength, float duration, float frequency) {
  return makeRelative(obj, Target::Scale, Shape::Shake, strength, duration, Ease::Linear,
                      frequency);
}
TweenHandle Tween::ShakePosition(GameObject* obj, Vector3 strength, float duration,
                                 float frequency) {
  return makeRelative(obj, Target::LocalPosition, Shape::Shake, strength, duration, Ease::Linear,
                      frequency);
}

// ---------------------------------------------------------------- control and queries

void Tween::Cancel(GameObject* obj) {
  TweenSystem::get().cancelOwner(obj);
}

// An id whose animation has ended finds nothing, so a late cancel does nothing.
void Tween::Cancel(TweenId id) {
  if (auto s = TweenSystem::get().find(id)) TweenSystem::get().kill(*s);
}

void Tween::CancelAll() {
  TweenSystem::get().cancelAll();
}

void Tween::Complete(TweenId id, bool runOnComplete) {
  if (auto s = TweenSystem::get().find(id)) TweenSystem::get().complete(*s, runOnComplete);
}

bool Tween::IsTweening(GameObject* obj) {
  return TweenSystem::get().hasTweens(obj);
}
bool Tween::IsTweening(TweenId id) {
  return TweenSystem::get().find(id) != nullptr;
}
bool Tween::IsTweening() {
  return TweenSystem::get().count() > 0;
}
int Tween::Count() {
  return TweenSystem::get().count();
}

// An id that is not found also gives 0, so the result cannot tell an ended animation from one
// about to end; IsTweening(id) can.
float Tween::TimeLeft(TweenId id) {
  auto s = TweenSystem::get().find(id);
  return s ? TweenSystem::timeLeft(*s) : 0.0f;
}

bool Tween::EndsThisFrame(TweenId id) {
  auto s = TweenSystem::get().find(id);
  // The null test comes first, so an id that is not found gives false.
  return s && TweenSystem::endsThisFrame(*s);
}

}  // namespace engine
