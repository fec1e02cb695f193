#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_state.h"

namespace engine {

class GameObject;

// Which transform axes a move or scale writes; the others keep whatever they are.
enum class Axes : uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7 };

// Untyped part of a handle. Every call on a handle whose animation has ended or was never
// started (inactive owner) does nothing, so chains never need a check.
class TweenRef {
 public:
  TweenId id() const { return id_; }
  // Scheduled or playing.
  bool running() const;
  explicit operator bool() const { return running(); }
  // Seconds of its own clock until it completes (delay included); infinity for endless loops.
  float timeLeft() const;
  void cancel() const;
  void complete(bool runOnComplete = true) const;

 protected:
  TweenRef() = default;
  explicit TweenRef(const std::shared_ptr<TweenState>& s);
  TweenState* live() const;
  void setOnValue(std::function<void(const TweenValue&)> fn) const;
  std::weak_ptr<TweenState> state_;
  TweenId id_ = TweenId::None;
};

// Chainable settings shared by every kind of animation.
template <class Self>
class TweenOptions : public TweenRef {
 public:
  // Seconds before the animation starts, on the same clock as the animation.
  Self setDelay(float seconds) {
    if (TweenState* s = live()) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return self();
  }
  Self setEase(Ease e) {
    if (TweenState* s = live()) s->ease = e;
    return self();
  }
  // count = number of cycles, where a ping-pong cycle is there and back; below 1 = forever.
  // Endless loops never complete.
  Self setLoop(LoopMode mode, int count = -1) {
    if (TweenState* s = live()) {
      s->loop = mode;
      s->loops = mode == LoopMode::None ? 0 : (count < 1 ? 0 : count);
    }
    return self();
  }
  // Runs on unscaled time: goes on while the game is paused with time scale 0.
  Self setIgnoreTimeScale(bool on = true) {
    if (TweenState* s = live()) s->ignoreTimeScale = on;
    return self();
  }
  // Runs once, after the exact end value has been applied.
  Self setOnComplete(std::function<void()> fn) {
    if (TweenState* s = live()) s->onComplete = std::move(fn);
    return self();
  }

 protected:
  using TweenRef::TweenRef;
  Self self() const { return static_cast<const Self&>(*this); }
};

// A move, scale, punch or shake of a transform. The update callback gets the vector just
// written (position or scale).
class TweenHandle : public TweenOptions<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<TweenState>& s) : TweenOptions(s) {}
  TweenHandle setOnUpdate(std::function<void(Vector3)> fn) {
    if (fn)
      setOnValue([fn = std::move(fn)](const TweenValue& v) { fn(Vector3(v[0], v[1], v[2])); });
    return *this;
  }
};

namespace tween_detail {
template <class T>
struct Packing;
template <>
struct Packing<float> {
  static constexpr int dims = 1;
  static TweenValue pack(float v) { return {v, 0, 0, 0}; }
  static float unpack(const TweenValue& v) { return v[0]; }
};
template <>
struct Packing<Vector2> {
  static constexpr int dims = 2;
  static TweenValue pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
  static Vector2 unpack(const TweenValue& v) { return {v[0], v[1]}; }
};
template <>
struct Packing<Vector3> {
  static constexpr int dims = 3;
  static TweenValue pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
  static Vector3 unpack(const TweenValue& v) { return {v[0], v[1], v[2]}; }
};
template <>
struct Packing<Color> {
  static constexpr int dims = 4;
  static TweenValue pack(Color c) { return {c.r, c.g, c.b, c.a}; }
  static Color unpack(const TweenValue& v) { return {v[0], v[1], v[2], v[3]}; }
};
}  // namespace tween_detail

// A value animation: the library writes nothing itself; the update callback applies it.
template <class T>
class ValueTween : public TweenOptions<ValueTween<T>> {
 public:
  ValueTween() = default;
  explicit ValueTween(const std::shared_ptr<TweenState>& s) : TweenOptions<ValueTween<T>>(s) {}
  // Called every frame while playing (not during the delay) and once with the exact end
  // value on completion.
  ValueTween setOnUpdate(std::function<void(T)> fn) {
    if (fn)
      this->setOnValue(
          [fn = std::move(fn)](const TweenValue& v) { fn(tween_detail::Packing<T>::unpack(v)); });
    return *this;
  }
};

// The tweening library. Animations advance once a frame after Update, scheduled calls and
// sequences, starting the frame after the call. An animation belongs to its object: it is
// refused (an empty handle) while the object is inactive, stops without completion when
// the object is deactivated or destroyed or loses a component, and never calls into a
// destroyed object. Main thread only.
class Tween {
 public:
  // Value animations. owner may be null: then only Cancel(id) or the end stops it.
  static ValueTween<float> Value(GameObject* owner, float from, float to, float duration);
  static ValueTween<Vector2> Value(GameObject* owner, Vector2 from, Vector2 to, float duration);
  static ValueTween<Vector3> Value(GameObject* owner, Vector3 from, Vector3 to, float duration);
  static ValueTween<Color> Value(GameObject* owner, Color from, Color to, float duration);

  // Moves start from wherever the object is when the delay ends. Space::Self = local.
  static TweenHandle Move(GameObject* obj, Vector3 to, float duration, Space space = Space::World,
                          Axes axes = Axes::XYZ);
  static TweenHandle MoveLocal(GameObject* obj, Vector3 to, float duration);
  static TweenHandle MoveX(GameObject* obj, float x, float duration);
  static TweenHandle MoveY(GameObject* obj, float y, float duration);
  static TweenHandle MoveZ(GameObject* obj, float z, float duration);
  static TweenHandle MoveLocalX(GameObject* obj, float x, float duration);
  static TweenHandle MoveLocalY(GameObject* obj, float y, float duration);
  static TweenHandle MoveLocalZ(GameObject* obj, float z, float duration);
  // From-moves put the object at `from` (on the chosen axes) at the call and bring it back
  // to where it was.
  static TweenHandle MoveFrom(GameObject* obj, Vector3 from, float duration,
                              Space space = Space::World, Axes axes = Axes::XYZ);
  static TweenHandle MoveLocalFrom(GameObject* obj, Vector3 from, float duration);
  static TweenHandle MoveFromX(GameObject* obj, float x, float duration);
  static TweenHandle MoveFromY(GameObject* obj, float y, float duration);
  static TweenHandle MoveLocalFromX(GameObject* obj, float x, float duration);
  static TweenHandle MoveLocalFromY(GameObject* obj, float y, float duration);

  // Local scale. A scale animation that starts playing (after its delay) replaces the one
  // playing on the object, which stops without completion unless it was ending in that very
  // frame. Punches and shakes of the scale count as scale animations.
  static TweenHandle Scale(GameObject* obj, Vector3 to, float duration);
  static TweenHandle Scale(GameObject* obj, Vector2 toXY, float duration);  // keeps z
  static TweenHandle ScaleX(GameObject* obj, float x, float duration);
  static TweenHandle ScaleY(GameObject* obj, float y, float duration);
  static TweenHandle ScaleZ(GameObject* obj, float z, float duration);
  static TweenHandle ScaleFrom(GameObject* obj, Vector3 from, float duration);
  static TweenHandle ScaleFrom(GameObject* obj, Vector2 fromXY, float duration);  // keeps z

  // Punch: out by `amount` and back to the start along the Punch curve (the default ease).
  // Shake: swings of `strength` at `frequency` per second fading along the ease (linear by
  // default), ending exactly at the start. Axes with a zero amount are left alone.
  static TweenHandle PunchScale(GameObject* obj, Vector3 amount, float duration);
  static TweenHandle PunchPosition(GameObject* obj, Vector3 amount, float duration);  // local
  static TweenHandle ShakeScale(GameObject* obj, Vector3 strength, float duration,
                                float frequency = 15.0f);
  static TweenHandle ShakePosition(GameObject* obj, Vector3 strength, float duration,
                                   float frequency = 15.0f);  // local

  // Stops without completion and leaves the values where they are.
  static void Cancel(GameObject* obj);
  static void Cancel(TweenId id);
  static void CancelAll();
  // Applies the end value (of the current pass for endless loops) at once, then the
  // completion if asked, and ends the animation.
  static void Complete(TweenId id, bool runOnComplete = true);

  static bool IsTweening(GameObject* obj);  // scheduled or playing
  static bool IsTweening(TweenId id);
  static bool IsTweening();  // anything at all
  static int Count();
  static float TimeLeft(TweenId id);
  // Called during a frame before the library's step (Update, scheduled calls, sequences):
  // would this frame's step complete the animation?
  static bool EndsThisFrame(TweenId id);
};

}  // namespace engine
