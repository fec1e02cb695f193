#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// GPU objects made for a mesh or texture by the drawing backend. Owners keep one of these
// and hand it back on destruction; headless nothing is ever created.
struct GpuMeshHandle {
  unsigned context = 0;  // which context made the objects (0: none)
  unsigned vao = 0, vbo = 0, ibo = 0;
  uint64_t uploadedVersion = 0;
  int indexCount = 0;
};

struct GpuTextureHandle {
  unsigned context = 0;
  unsigned id = 0;
  uint64_t uploadedVersion = 0;
};

// Queues GPU objects for deletion on the next frame drawn (only the drawing thread
// may touch them, and owners can die anywhere). No-ops when nothing was created.
void ReleaseGpuMesh(GpuMeshHandle& h);
void ReleaseGpuTexture(GpuTextureHandle& h);

// For the drawing backend: objects of the live context whose owners died, to delete on
// its next frame. A context that begins gets a new number, which its handles carry;
// handles of any other number are stale and made again.
struct GpuGarbage {
  std::vector<unsigned> textures, buffers, arrays;

  static unsigned BeginContext();
  // The context's objects die with it: nothing more is queued for them.
  static void EndContext();
  // Moves what is queued into `out` (emptied first).
  static void Take(GpuGarbage& out);
};

}  // namespace engine
