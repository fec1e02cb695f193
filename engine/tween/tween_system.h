#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_state.h"

namespace engine {

// What the library knows of an animated object: the components it had, so that losing one
// stops the object's animations before anything calls into it.
struct OwnerWatch {
  uint64_t key = 0;  // instance id of obj, still known once obj is gone
  Ref<GameObject> obj;
  std::vector<Ref<Component>> components;
  int tweens = 0;
};

// Drives every animation from the main loop (after Update, scheduled calls and sequences).
// Registered with the world on first use; the Tween functions are its public face.
class TweenSystem : public EngineModule {
 public:
  static TweenSystem& get();

  // A new animation on owner (null for an unowned value animation). Null when refused.
  std::shared_ptr<TweenState> add(GameObject* owner, TweenState::Target target);
  void kill(TweenState& tw);
  void complete(TweenState& tw, bool runOnComplete);
  void cancelOwner(GameObject* obj);
  void cancelAll();
  std::shared_ptr<TweenState> find(TweenId id);
  bool hasTweens(GameObject* obj);
  int count() const { return live_; }
  static float timeLeft(const TweenState& tw);
  static bool endsThisFrame(const TweenState& tw);

  // The transform value an animation writes (position, local position or local scale), and
  // writing it on the animation's axes only.
  static TweenValue read(const TweenState& tw);
  static void write(const TweenState& tw, const TweenValue& v);

  void OnAfterUpdate() override;
  void OnObjectDeactivated(GameObject& obj) override;
  void OnObjectDestroying(GameObject& obj) override;
  void OnReset() override;

 private:
  TweenSystem() = default;
  OwnerWatch* watch(GameObject* obj);
  bool intact(OwnerWatch& w);
  void step(TweenState& tw, float dt);
  void begin(TweenState& tw);
  void replaceScaleAnimations(TweenState& tw);
  void finish(TweenState& tw, const TweenValue& last, bool runOnComplete);
  void emit(TweenState& tw, const TweenValue& v);
  TweenValue valueAt(const TweenState& tw, float curveT) const;
  TweenValue endValue(const TweenState& tw) const;
  void compact();

  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::unordered_map<uint64_t, OwnerWatch> watches_;
  uint64_t nextId_ = 1;
  int live_ = 0;
  int updating_ = 0;
};

}  // namespace engine
