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
// OnDisable (and on destruction, whatever happened before). Objects still alive when
// the program exits die after the lists; leaving is then a no-op.
struct RenderRegistry {
  std::vector<MeshRenderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particleSystems;

  RenderRegistry() { alive_ = true; }
  ~RenderRegistry() { alive_ = false; }
  RenderRegistry(const RenderRegistry&) = delete;
  RenderRegistry& operator=(const RenderRegistry&) = delete;

  static RenderRegistry& get() {
    static RenderRegistry r;
    return r;
  }
  template <class T>
  static void add(std::vector<T*> RenderRegistry::*list, T* c) {
    auto& l = get().*list;
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
  }
  // Keeps registration order: draw order of equal items and "first camera" rules.
  template <class T>
  static void remove(std::vector<T*> RenderRegistry::*list, T* c) {
    if (!alive_) return;
    auto& l = get().*list;
    auto it = std::find(l.begin(), l.end(), c);
    if (it != l.end()) l.erase(it);
  }

 private:
  static inline bool alive_ = false;
};

// Registers the drawing module with the main loop (idempotent); every drawing
// component calls it when enabled so nothing else has to remember.
void EnsureRendererRegistered();

}  // namespace engine
