#pragma once
// A standard allocator over BlockPool: std::allocate_shared with it puts a routine's shared
// state and its control block in one pooled block.
#include <cstddef>

#include "engine/core/BlockPool.h"

namespace engine {

template <class T>
struct BlockPoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks are not aligned further");

  BlockPoolAllocator() noexcept = default;
  template <class U>
  BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const BlockPoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
