#include "engine/backends/desktop/heap_reserve.h"

#include <malloc.h>

#include <cstdlib>

namespace engine {

void ReserveHeap(std::size_t bytes) {
  constexpr int kMaxMmapThreshold = 32 << 20;  // glibc refuses more
  const int pad = static_cast<int>(bytes);
  mallopt(M_TOP_PAD, pad);
  mallopt(M_TRIM_THRESHOLD, 2 * pad);
  // Large buffers come from the reserve too instead of fresh mappings of their own.
  mallopt(M_MMAP_THRESHOLD, pad < kMaxMmapThreshold ? pad : kMaxMmapThreshold);
  // One allocation too big for the heap's first pages makes it grow by the pad.
  std::free(std::malloc(1 << 20));
}

}  // namespace engine
