/*
 * Replaces the global allocation operators with malloc and free and counts successful and failed
 * requests per thread; the array form adds nothing itself because it forwards to the single-object
 * one.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t gAllocations = 0;
}

namespace anim_test {
std::size_t AllocationCount() { return gAllocations; }
}  // namespace anim_test

void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would look like exhaustion, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
