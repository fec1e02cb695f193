#include "engine/core/heap_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace engine {

void ReserveHeap(std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  constexpr int kMaxMmapThreshold = 32 << 20;  // glibc refuses more
  const int pad = static_cast<int>(bytes);
  mallopt(M_TOP_PAD, pad);
  mallopt(M_TRIM_THRESHOLD, 2 * pad);
  // Large buffers come from the reserve too instead of fresh mappings of their own.
  mallopt(M_MMAP_THRESHOLD, pad < kMaxMmapThreshold ? pad : kMaxMmapThreshold);

  // One allocation too big for the heap's first pages makes it grow by the pad.
  void* probe = std::malloc(1 << 20);
  if (!probe) return;
  auto at = reinterpret_cast<std::uintptr_t>(probe);
  auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::uintptr_t start = (at + kHugePage - 1) & ~(kHugePage - 1);
  // Only when the block came from the program break, which the heap owns up to its end.
  if (at < end && start < end) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  std::free(probe);
}

}  // namespace engine
