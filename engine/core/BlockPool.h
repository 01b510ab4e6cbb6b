#pragma once
// BlockPool: memory for what the frame loop makes and ends many times a second: timed routines (their
// coroutine frames and shared states) and the physics library's own objects (contact algorithms,
// broadphase nodes). It comes from free lists kept per size class instead of the heap. A block taken
// from the heap once is never given back: when freed it goes on the free list of its class and serves
// the next request of that size, so a steady frame (as much made as ended) takes nothing from the heap.
// Reserve fills the lists ahead (the runtime's start), so that even the first busy moment takes little.
//
// Sizes are rounded up to steps of kStep bytes up to kLargest; larger requests go straight to the
// heap and back. Every block is aligned at least as the global operator new aligns
// (__STDCPP_DEFAULT_NEW_ALIGNMENT__, enough for any coroutine frame or control block).
//
// Not thread-safe: routines and the physics run on the frame loop's thread only.
#include <cstddef>

namespace engine {

class BlockPool {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kLargest = 4096;
  static constexpr std::size_t kClasses = kLargest / kStep;

  // A block of at least size bytes; Free takes it back with the same size.
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;

  // Fills the free list of every class up to `largest` bytes to at least `blocks` blocks.
  static void Reserve(std::size_t largest, std::size_t blocks);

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
