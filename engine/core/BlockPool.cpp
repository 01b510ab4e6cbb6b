#include "engine/core/BlockPool.h"

#include <algorithm>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARSHOT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(FARSHOT_ASAN)
#include <sanitizer/asan_interface.h>
#define FARSHOT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FARSHOT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FARSHOT_POISON(p, n) ((void)(p), (void)(n))
#define FARSHOT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

static_assert(BlockPool::kStep % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0,
              "every class size keeps the alignment of the global operator new");
static_assert(BlockPool::kLargest % BlockPool::kStep == 0);

namespace {

// A free block holds the link to the next one. The heads live in static storage, so every block
// the pool keeps stays reachable (a leak checker sees nothing lost at exit).
struct FreeBlock {
  FreeBlock* next;
};
static_assert(sizeof(FreeBlock) % 8 == 0, "the poisoned rest of a block starts on the sanitizer's granule");

constinit FreeBlock* gFree[BlockPool::kClasses] = {};
constinit BlockPool::Counts gCounts{};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / BlockPool::kStep; }
std::size_t ClassSize(std::size_t c) { return (c + 1) * BlockPool::kStep; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  if (size > kLargest) {
    ++gCounts.large;
    return ::operator new(size);
  }
  const std::size_t c = ClassOf(size);
  if (FreeBlock* b = gFree[c]) {
    FARSHOT_UNPOISON(b, ClassSize(c));
    gFree[c] = b->next;
    ++gCounts.reused;
    return b;
  }
  ++gCounts.fromHeap;
  return ::operator new(ClassSize(c));
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) {
    ::operator delete(block);  // unsized: clang builds without sized deallocation by default
    return;
  }
  const std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = gFree[c];
  gFree[c] = b;
  // Under the address sanitizer a waiting block is poisoned, so that a routine touching its frame
  // after it ended is reported as it would be with the heap. The link stays readable: the leak
  // checker follows it (it does not look into poisoned memory) and finds every block kept.
  FARSHOT_POISON(b + 1, ClassSize(c) - sizeof(FreeBlock));
}

void BlockPool::Reserve(std::size_t largest, std::size_t blocks) {
  const std::size_t top = ClassOf(std::min(largest, kLargest));
  for (std::size_t c = 0; c <= top; ++c)
    for (std::size_t n = freeBlocks(ClassSize(c)); n < blocks; ++n) {
      ++gCounts.fromHeap;
      Free(::operator new(ClassSize(c)), ClassSize(c));
    }
}

BlockPool::Counts BlockPool::counts() { return gCounts; }

std::size_t BlockPool::freeBlocks(std::size_t size) {
  if (size > kLargest) return 0;
  const std::size_t c = ClassOf(size);
  std::size_t n = 0;
  for (FreeBlock* b = gFree[c]; b; b = b->next) ++n;
  return n;
}

}  // namespace engine
