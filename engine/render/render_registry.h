#pragma once
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// The drawing components that are enabled on active objects, so a frame walks these
// lists instead of the whole scene. Components join in OnEnable and leave in
// OnDisable (and on destruction, whatever happened before).
struct RenderRegistry {
  std::vector<MeshRenderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particleSystems;

  static RenderRegistry& get() {
    static RenderRegistry r;
    return r;
  }
  template <class T>
  static void add(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
  // Keeps registration order: draw order of equal items and "first camera" rules.
  template <class T>
  static void remove(std::vector<T*>& list, T* c) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
  }
};

// Registers the drawing module with the main loop (idempotent); every drawing
// component calls it when enabled so nothing else has to remember.
void EnsureRendererRegistered();

}  // namespace engine
