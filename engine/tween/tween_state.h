#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace engine {

class GameObject;

enum class LoopMode { None, Loop, PingPong };
// Strong id so it never mixes with counts or object ids in the overloads of Tween.
enum class TweenId : uint64_t { None = 0 };

// Up to four floats: a float, Vector2, Vector3 or Color on its way through an animation.
using TweenValue = std::array<float, 4>;

struct OwnerWatch;

// One running animation. Internal to the tweening library: game code holds handles.
struct TweenState {
  enum class Target { Value, Position, LocalPosition, Scale };
  enum class Shape { Lerp, Offset, Shake };

  TweenId id = TweenId::None;
  Target target = Target::Value;
  Shape shape = Shape::Lerp;
  Ref<GameObject> owner;
  bool owned = false;
  OwnerWatch* watch = nullptr;
  uint8_t axes = 7;  // bit 0 x, 1 y, 2 z: transform components this animation writes
  int dims = 1;
  TweenValue from{}, to{};   // Offset and Shake: from is the base, to the amount
  bool fromAtBegin = false;  // "to" animations start from wherever the object is then
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  LoopMode loop = LoopMode::None;
  int loops = 0;  // passes of the cycle; 0 = forever (only with a loop mode)
  bool ignoreTimeScale = false;
  float frequency = 15.0f;  // shakes: swings per second

  double elapsed = 0.0;  // own clock since the call, delay included
  bool begun = false;
  bool dead = false;
  int createdFrame = 0;
  int steppedFrame = -1;

  std::shared_ptr<const std::function<void(const TweenValue&)>> onValue;
  std::function<void()> onComplete;
};

}  // namespace engine
