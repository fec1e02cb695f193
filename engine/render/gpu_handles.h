#pragma once
#include <cstdint>

namespace engine {

// GL objects made for a mesh or texture by the GL backend. Owners keep one of these
// and hand it back on destruction; headless nothing is ever created.
struct GpuMeshHandle {
  unsigned context = 0;  // which GL context made the objects (0: none)
  unsigned vao = 0, vbo = 0, ibo = 0;
  uint64_t uploadedVersion = 0;
  int indexCount = 0;
};

struct GpuTextureHandle {
  unsigned context = 0;
  unsigned id = 0;
  uint64_t uploadedVersion = 0;
};

// Queues GL objects for deletion on the next frame drawn (only the drawing thread
// may touch GL, and owners can die anywhere). No-ops when nothing was created.
void ReleaseGpuMesh(GpuMeshHandle& h);
void ReleaseGpuTexture(GpuTextureHandle& h);

}  // namespace engine
