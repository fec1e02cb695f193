#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/easing.h"

namespace engine {
namespace {

// Frame times are floats summed in a double: a boundary reached by whole frames may land a
// hair short of it, and must still count as reached.
constexpr double kTimeEps = 1e-6;
constexpr double kPassEps = 1e-6;
constexpr float kTwoPi = 6.28318530717959f;

float exactLerp(float a, float b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

bool endless(const TweenState& tw) {
  return tw.loop != LoopMode::None && tw.loops == 0;
}

double passesTotal(const TweenState& tw) {
  if (tw.loop == LoopMode::None) return 1.0;
  return static_cast<double>(tw.loops) * (tw.loop == LoopMode::PingPong ? 2.0 : 1.0);
}

// Index of the pass that local time p (in passes) lies in; a pass owns its end instant, so
// a frame landing exactly on a boundary shows the pass just finished.
double passIndex(double p) {
  return std::max(0.0, std::ceil(p - kPassEps) - 1.0);
}

bool backwardPass(const TweenState& tw, double k) {
  return tw.loop == LoopMode::PingPong && std::fmod(k, 2.0) >= 1.0;
}

uint64_t keyOf(const GameObject* obj) {
  return obj->GetInstanceID();
}

[[maybe_unused]] const bool kRegisteredAtStart = (TweenSystem::get(), true);

}  // namespace

TweenSystem& TweenSystem::get() {
  // Made before the world so that it outlives it at exit; registered from static
  // initialisation so the main loop never gains a module while it walks its list.
  static TweenSystem system;
  World::AddModule(&system);
  return system;
}

std::shared_ptr<TweenState> TweenSystem::add(GameObject* owner, TweenState::Target target) {
  if (!owner && target != TweenState::Target::Value) return nullptr;
  if (owner && (!owner->activeInHierarchy() || owner->destroyRequested() || owner->isTemplate()))
    return nullptr;
  auto tw = std::make_shared<TweenState>();
  tw->id = static_cast<TweenId>(nextId_++);
  tw->target = target;
  tw->createdFrame = Time::frameCount;
  if (owner) {
    OwnerWatch* w = watch(owner);
    tw->owner = owner;
    tw->owned = true;
    tw->watch = w;
    ++w->tweens;
  }
  tweens_.push_back(tw);
  ++live_;
  return tw;
}

OwnerWatch* TweenSystem::watch(GameObject* obj) {
  uint64_t key = keyOf(obj);
  auto it = watches_.find(key);
  if (it != watches_.end()) {
    if (intact(it->second)) return &it->second;
    cancelOwner(obj);  // a component went away since: those animations end first
    it = watches_.find(key);
    if (it != watches_.end()) return &it->second;
  }
  OwnerWatch& w = watches_[key];
  w.key = key;
  w.obj = obj;
  for (const auto& c : obj->components()) w.components.emplace_back(c.get());
  return &w;
}

bool TweenSystem::intact(OwnerWatch& w) {
  GameObject* o = w.obj.get();
  if (!o) return false;
  for (const auto& c : w.components)
    if (!c) return false;
  if (o->components().size() != w.components.size()) {
    w.components.clear();
    for (const auto& c : o->components()) w.components.emplace_back(c.get());
  }
  return true;
}

void TweenSystem::kill(TweenState& tw) {
  if (tw.dead) return;
  tw.dead = true;
  --live_;
  if (OwnerWatch* w = tw.watch) {
    tw.watch = nullptr;
    if (--w->tweens <= 0) watches_.erase(w->key);
  }
}

void TweenSystem::cancelOwner(GameObject* obj) {
  if (!obj) return;
  auto it = watches_.find(keyOf(obj));
  if (it == watches_.end()) return;
  OwnerWatch* w = &it->second;
  // kill erases the watch with the last of its tweens, so stop comparing after that
  int left = w->tweens;
  for (size_t i = 0; i < tweens_.size() && left > 0; ++i) {
    TweenState& tw = *tweens_[i];
    if (!tw.dead && tw.watch == w) {
      --left;
      kill(tw);
    }
  }
}

void TweenSystem::cancelAll() {
  for (auto& tw : tweens_) kill(*tw);
}

std::shared_ptr<TweenState> TweenSystem::find(TweenId id) {
  if (id == TweenId::None) return nullptr;
  // ids only grow, so a binary search over the creation order finds it
  auto it =
      std::lower_bound(tweens_.begin(), tweens_.end(), id,
                       [](const std::shared_ptr<TweenState>& s, TweenId v) { return s->id < v; });
  if (it == tweens_.end() || (*it)->id != id || (*it)->dead) return nullptr;
  return *it;
}

bool TweenSystem::hasTweens(GameObject* obj) {
  if (!obj) return false;
  auto it = watches_.find(keyOf(obj));
  if (it == watches_.end()) return false;
  if (!intact(it->second)) {
    cancelOwner(obj);
    return false;
  }
  return it->second.tweens > 0;
}

float TweenSystem::timeLeft(const TweenState& tw) {
  if (tw.dead) return 0.0f;
  if (endless(tw) && tw.duration > 0.0f) return std::numeric_limits<float>::infinity();
  double total = tw.duration > 0.0f ? tw.duration * passesTotal(tw) : 0.0;
  return static_cast<float>(std::max(0.0, tw.delay + total - tw.elapsed));
}

bool TweenSystem::endsThisFrame(const TweenState& tw) {
  if (tw.dead || tw.createdFrame == Time::frameCount || tw.steppedFrame == Time::frameCount)
    return false;
  float dt;
  if (tw.ignoreTimeScale)
    dt = Time::unscaledDeltaTime;
  else if (Time::inFixedTimeStep)
    dt = Time::unscaledDeltaTime * std::max(0.0f, Time::timeScale);
  else
    dt = Time::deltaTime;
  if (!(dt > 0.0f)) return false;
  float left = timeLeft(tw);
  return std::isfinite(left) && left <= dt + kTimeEps;
}

TweenValue TweenSystem::read(const TweenState& tw) {
  GameObject* o = tw.owner.get();
  if (!o || tw.target == TweenState::Target::Value) return tw.from;
  Transform* t = o->transform();
  Vector3 v;
  switch (tw.target) {
    case TweenState::Target::Position:
      v = t->position();
      break;
    case TweenState::Target::LocalPosition:
      v = t->localPosition();
      break;
    default:
      v = t->localScale();
      break;
  }
  return {v.x, v.y, v.z, 0.0f};
}

void TweenSystem::write(const TweenState& tw, const TweenValue& v) {
  GameObject* o = tw.owner.get();
  if (!o || tw.target == TweenState::Target::Value || tw.axes == 0) return;
  TweenValue cur = read(tw);
  for (int i = 0; i < 3; ++i)
    if (tw.axes & (1 << i)) cur[i] = v[i];
  Vector3 p(cur[0], cur[1], cur[2]);
  Transform* t = o->transform();
  switch (tw.target) {
    case TweenState::Target::Position:
      t->setPosition(p);
      break;
    case TweenState::Target::LocalPosition:
      t->setLocalPosition(p);
      break;
    default:
      t->setLocalScale(p);
      break;
  }
}

TweenValue TweenSystem::valueAt(const TweenState& tw, float curveT) const {
  float e = Easing::Evaluate(tw.ease, curveT);
  TweenValue out{};
  for (int i = 0; i < 4; ++i) {
    switch (tw.shape) {
      case TweenState::Shape::Lerp:
        out[i] = exactLerp(tw.from[i], tw.to[i], e);
        break;
      case TweenState::Shape::Offset:
        out[i] = tw.from[i] + tw.to[i] * e;
        break;
      case TweenState::Shape::Shake: {
        float swing = std::sin(kTwoPi * tw.frequency * tw.duration * curveT);
        out[i] = curveT >= 1.0f ? tw.from[i] : tw.from[i] + tw.to[i] * swing * (1.0f - e);
        break;
      }
    }
  }
  return out;
}

TweenValue TweenSystem::endValue(const TweenState& tw) const {
  if (tw.shape == TweenState::Shape::Shake) return tw.from;
  bool backward;
  if (!(tw.duration > 0.0f)) {
    backward = false;  // nothing to play: straight to the target
  } else if (endless(tw)) {
    double local = std::max(0.0, tw.elapsed - tw.delay);
    backward = backwardPass(tw, passIndex(local / tw.duration));
  } else {
    backward = tw.loop == LoopMode::PingPong;  // a whole number of there-and-backs
  }
  return valueAt(tw, backward ? 0.0f : 1.0f);
}

void TweenSystem::emit(TweenState& tw, const TweenValue& v) {
  write(tw, v);
  if (!tw.onValue) return;
  // keeps the callback alive should it replace itself through its handle
  std::shared_ptr<const std::function<void(const TweenValue&)>> fn = tw.onValue;
  if (tw.target == TweenState::Target::Value)
    (*fn)(v);
  else
    (*fn)(read(tw));
}

void TweenSystem::begin(TweenState& tw) {
  tw.begun = true;
  if (tw.target == TweenState::Target::Scale) replaceScaleAnimations(tw);
  if (tw.dead || tw.target == TweenState::Target::Value) return;
  if (tw.fromAtBegin || tw.shape != TweenState::Shape::Lerp) tw.from = read(tw);
}

void TweenSystem::replaceScaleAnimations(TweenState& tw) {
  for (size_t i = 0; i < tweens_.size() && !tw.dead; ++i) {
    std::shared_ptr<TweenState> other = tweens_[i];
    if (other.get() == &tw || other->dead || !other->begun || other->watch != tw.watch ||
        other->target != TweenState::Target::Scale)
      continue;
    // one that would have ended in this very frame still gets to end (a shrink followed by
    // a grow-back that starts as it arrives)
    if (endsThisFrame(*other))
      finish(*other, endValue(*other), true);
    else
      kill(*other);
  }
}

void TweenSystem::finish(TweenState& tw, const TweenValue& last, bool runOnComplete) {
  emit(tw, last);
  bool stillOn = !tw.dead;  // the last update may have stopped it (deactivation)
  std::function<void()> done = std::move(tw.onComplete);
  tw.onComplete = nullptr;
  kill(tw);
  if (stillOn && runOnComplete && done) done();
}

void TweenSystem::complete(TweenState& tw, bool runOnComplete) {
  if (tw.dead) return;
  if (tw.owned) {
    GameObject* o = tw.owner.get();
    if (!o || !o->activeInHierarchy() || o->destroyRequested()) return kill(tw);
    if (tw.watch && !intact(*tw.watch)) return cancelOwner(o);
  }
  if (!tw.begun) {
    begin(tw);
    if (tw.dead) return;
  }
  finish(tw, endValue(tw), runOnComplete);
}

void TweenSystem::step(TweenState& tw, float dt) {
  if (tw.owned) {
    GameObject* o = tw.owner.get();
    if (!o || !o->activeInHierarchy() || o->destroyRequested()) return kill(tw);
    if (tw.watch && !intact(*tw.watch)) return cancelOwner(o);
  }
  tw.steppedFrame = Time::frameCount;
  tw.elapsed += dt;
  if (!tw.begun) {
    if (tw.elapsed < tw.delay - kTimeEps) return;
    begin(tw);
    if (tw.dead) return;
  }
  // endless loops of nothing apply their end once and stop, still without a completion
  if (!(tw.duration > 0.0f)) return finish(tw, endValue(tw), !endless(tw));
  double p = std::max(0.0, tw.elapsed - tw.delay) / tw.duration;
  if (!endless(tw) && p >= passesTotal(tw) - kPassEps) return finish(tw, endValue(tw), true);
  double k = passIndex(p);
  float phase = static_cast<float>(std::clamp(p - k, 0.0, 1.0));
  emit(tw, valueAt(tw, backwardPass(tw, k) ? 1.0f - phase : phase));
}

void TweenSystem::OnAfterUpdate() {
  ++updating_;
  size_t n = tweens_.size();  // animations started by callbacks wait for the next frame
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    std::shared_ptr<TweenState> tw = tweens_[i];
    if (tw->dead || tw->createdFrame == Time::frameCount) continue;
    float dt = tw->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (!(dt > 0.0f) || !std::isfinite(dt)) continue;  // time stands still
    step(*tw, dt);
  }
  --updating_;
  if (!updating_) compact();
}

void TweenSystem::compact() {
  if (static_cast<size_t>(live_) == tweens_.size()) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<TweenState>& s) { return s->dead; }),
                tweens_.end());
}

void TweenSystem::OnObjectDeactivated(GameObject& obj) {
  cancelOwner(&obj);
}
void TweenSystem::OnObjectDestroying(GameObject& obj) {
  cancelOwner(&obj);
}

void TweenSystem::OnReset() {
  for (auto& tw : tweens_) {
    tw->dead = true;
    tw->watch = nullptr;
  }
  watches_.clear();
  live_ = 0;
  if (!updating_) tweens_.clear();
}

}  // namespace engine
