/*
 * Keeps one mutex-guarded queue of GPU object ids whose owners have died, filled by the release
 * calls and emptied by Take. BeginContext and EndContext clear it and change the live context
 * number, which a handle must match for its ids to be queued.
 */
#include "engine/render/gpu_handles.h"

#include <mutex>

namespace engine {

namespace {

struct Garbage {
  std::mutex mutex;
  GpuGarbage queued;
  unsigned context = 0;  // the live context's number (0: none)
  unsigned counter = 0;
  Garbage() { alive = true; }
  ~Garbage() { alive = false; }
  // Meshes and textures held by statics can die after this at exit.
  static inline bool alive = false;
};
Garbage& garbage() {
  static Garbage g;
  return g;
}

}  // namespace

void ReleaseGpuMesh(GpuMeshHandle& h) {
  // Also false until garbage() is first called, when no context has begun. Tested first so that
  // the static is not used after its destruction.
  if (!Garbage::alive) return;
  Garbage& g = garbage();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (h.context != 0 && h.context == g.context) {
    if (h.vao) g.queued.arrays.push_back(h.vao);
    if (h.vbo) g.queued.buffers.push_back(h.vbo);
    if (h.ibo) g.queued.buffers.push_back(h.ibo);
  }
  h = GpuMeshHandle{};
}

void ReleaseGpuTexture(GpuTextureHandle& h) {
  if (!Garbage::alive) return;
  Garbage& g = garbage();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (h.context != 0 && h.context == g.context && h.id) g.queued.textures.push_back(h.id);
  h = GpuTextureHandle{};
}

unsigned GpuGarbage::BeginContext() {
  Garbage& g = garbage();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.queued = GpuGarbage{};
  // Counting starts at 1, leaving 0 to mean none.
  g.context = ++g.counter;
  return g.context;
}

void GpuGarbage::EndContext() {
  Garbage& g = garbage();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.queued = GpuGarbage{};
  g.context = 0;
}

void GpuGarbage::Take(GpuGarbage& out) {
  out.textures.clear();
  out.buffers.clear();
  out.arrays.clear();
  Garbage& g = garbage();
  std::lock_guard<std::mutex> lock(g.mutex);
  // `out` is already empty, so the swap empties the queue too.
  std::swap(out, g.queued);
}

}  // namespace engine
