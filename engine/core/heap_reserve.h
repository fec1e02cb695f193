#pragma once

#include <cstddef>

namespace engine {

// Grows the process heap once by `bytes`, keeps it, and asks the kernel to back it with
// huge pages where it offers them. Building a scene touches tens of megabytes of fresh
// heap; taken 4 kB at a time that was most of the page faults of a short run.
// Call it first thing in main; it does nothing harmful where an allocator of its own
// (a sanitizer's) serves malloc.
void ReserveHeap(std::size_t bytes);

}  // namespace engine
