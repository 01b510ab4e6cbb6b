#pragma once
// A standard allocator over RoutineMemory: std::allocate_shared with it puts a routine's shared
// state and its control block in one pooled block.
#include <cstddef>

#include "engine/core/RoutineMemory.h"

namespace engine {

template <class T>
struct RoutineAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks are not aligned further");

  RoutineAllocator() noexcept = default;
  template <class U>
  RoutineAllocator(const RoutineAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(RoutineMemory::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { RoutineMemory::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const RoutineAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
