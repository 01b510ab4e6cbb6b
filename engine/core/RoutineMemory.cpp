#include "engine/core/RoutineMemory.h"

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

static_assert(RoutineMemory::kStep % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0,
              "every class size keeps the alignment of the global operator new");
static_assert(RoutineMemory::kLargest % RoutineMemory::kStep == 0);

namespace {

// A free block holds the link to the next one. The heads live in static storage, so every block
// the pool keeps stays reachable (a leak checker sees nothing lost at exit).
struct FreeBlock {
  FreeBlock* next;
};
static_assert(sizeof(FreeBlock) % 8 == 0, "the poisoned rest of a block starts on the sanitizer's granule");

constinit FreeBlock* gFree[RoutineMemory::kClasses] = {};
constinit RoutineMemory::Counts gCounts{};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RoutineMemory::kStep; }
std::size_t ClassSize(std::size_t c) { return (c + 1) * RoutineMemory::kStep; }

}  // namespace

void* RoutineMemory::Allocate(std::size_t size) {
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

void RoutineMemory::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) {
    ::operator delete(block, size);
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

RoutineMemory::Counts RoutineMemory::counts() { return gCounts; }

std::size_t RoutineMemory::freeBlocks(std::size_t size) {
  if (size > kLargest) return 0;
  const std::size_t c = ClassOf(size);
  std::size_t n = 0;
  for (FreeBlock* b = gFree[c]; b; b = b->next) ++n;
  return n;
}

}  // namespace engine
