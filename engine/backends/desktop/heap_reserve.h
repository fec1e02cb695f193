#pragma once

#include <cstddef>

namespace engine {

// Grows the process heap once by `bytes` and keeps it, so building a scene neither asks
// the kernel for more heap again and again nor hands it back between scenes. Only
// address space is taken: a page costs something when it is first touched, 4 kB at a
// time. (Backing it with huge pages made every first touch clear 2 MB, far more than a
// ride ever uses.) Call it first thing in main; it does nothing harmful where an
// allocator of its own (a sanitizer's) serves malloc.
void ReserveHeap(std::size_t bytes);

}  // namespace engine
