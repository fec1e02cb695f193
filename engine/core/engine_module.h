#pragma once

namespace engine {

class GameObject;

// A system that the main loop drives besides components: physics, tweens, drawing,
// input. Registered once; called in registration order.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnFrameBegin() {}             // before any component runs this frame
  virtual void OnFixedStep(float /*dt*/) {}  // after every FixedUpdate of a step
  virtual void OnAfterUpdate() {}            // after Update, scheduled calls and sequences
  virtual void OnRender() {}                 // after LateUpdate
  virtual void OnFrameEnd() {}               // after destruction and scene switches
  virtual void OnObjectDeactivated(GameObject& /*obj*/) {}  // each object leaving activity
  // Destroy was asked for this object (or an ancestor): it leaves queries now and
  // dies at the end of the frame. Called once per object.
  virtual void OnObjectDestroying(GameObject& /*obj*/) {}
  virtual void OnSceneUnloading() {}  // before the old scene's objects die
  virtual void OnSceneLoaded() {}     // after the new scene's objects exist
  virtual void OnReset() {}           // the world is being emptied (tests, shutdown)
};

}  // namespace engine
