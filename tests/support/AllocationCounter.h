#pragma once
// Counts global heap allocations made on this thread while a scope is open, so tests can check that
// per-frame paths do not allocate.

#include <cstddef>

namespace test_support {

std::size_t AllocationCount();

// Called (outside any other call of it) on every counted allocation while set: a tool for finding
// where a frame allocates. Null switches it off.
using AllocationHook = void (*)(std::size_t size);
void SetAllocationHook(AllocationHook hook);

class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::size_t count() const { return AllocationCount() - start_; }

 private:
  std::size_t start_;
};

}  // namespace test_support
