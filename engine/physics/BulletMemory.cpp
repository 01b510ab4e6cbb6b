#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstring>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

// The library frees without a size: each block carries its own ahead of what the library sees, in a
// header as large as the alignment a block has, so that what follows stays as aligned.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHeader >= sizeof(std::size_t));

void* Allocate(std::size_t size) {
  const std::size_t total = size + kHeader;
  auto* block = static_cast<unsigned char*>(BlockPool::Allocate(total));
  std::memcpy(block, &total, sizeof total);
  return block + kHeader;
}

void Free(void* memory) {
  if (!memory) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
  std::size_t total;
  std::memcpy(&total, block, sizeof total);
  BlockPool::Free(block, total);
}

}  // namespace

bool BulletMemory::Installed() {
  // Once, at the first ask (the static below asks before main; a physics world asks before it makes
  // anything of Bullet's, whichever comes first).
  static const bool installed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  return installed;
}

namespace {
[[maybe_unused]] const bool gInstalledBeforeMain = BulletMemory::Installed();
}  // namespace

}  // namespace engine
