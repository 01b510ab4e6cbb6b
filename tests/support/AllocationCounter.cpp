#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every plain (non-aligned) form of the global operators is replaced, so that each allocation made here
// is also freed here (a sanitizer checks that the pairs match).
namespace {
thread_local std::size_t gAllocations = 0;
thread_local bool gInHook = false;
test_support::AllocationHook gHook = nullptr;

void* Allocate(std::size_t size) noexcept {
  ++gAllocations;
  if (gHook && !gInHook) {
    gInHook = true;
    gHook(size);
    gInHook = false;
  }
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace test_support {
std::size_t AllocationCount() { return gAllocations; }
void SetAllocationHook(AllocationHook hook) { gHook = hook; }
}  // namespace test_support

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
