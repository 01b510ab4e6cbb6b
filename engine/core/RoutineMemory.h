#pragma once
// Where timed routines live: their coroutine frames and their shared states. Starting a routine is
// frequent (every reload, patrol leg, shot and coin flight), so its memory comes from free lists kept
// per size class instead of the heap. A block taken from the heap once is never given back: when its
// routine ends it goes on the free list of its class and serves the next routine of that size, so a
// steady frame (as many routines starting as ending) takes nothing from the heap.
//
// Sizes are rounded up to steps of kStep bytes up to kLargest; larger requests go straight to the
// heap and back. Every block is aligned at least as the global operator new aligns
// (__STDCPP_DEFAULT_NEW_ALIGNMENT__, enough for any coroutine frame or control block).
//
// Not thread-safe: routines are made, run and ended by the frame loop's thread only.
#include <cstddef>

namespace engine {

class RoutineMemory {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kLargest = 4096;
  static constexpr std::size_t kClasses = kLargest / kStep;

  // A block of at least size bytes; Free takes it back with the same size.
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;

  // What the pool has done so far (for tests and traces).
  struct Counts {
    std::size_t fromHeap = 0;  // blocks taken from the heap for a size class (kept for good)
    std::size_t reused = 0;    // requests served from a free list
    std::size_t large = 0;     // requests above kLargest, served by the heap directly
  };
  static Counts counts();
  // Blocks waiting on the free list of the class that serves size bytes.
  static std::size_t freeBlocks(std::size_t size);
};

}  // namespace engine
