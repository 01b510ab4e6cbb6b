#pragma once
// BulletMemory: the physics library's allocations (contact algorithms and their caches as pairs come
// and go, broadphase tree nodes as bodies move, compound shapes as a ragdoll switches on) go to the
// engine's BlockPool instead of the heap, so that a steady frame of play takes nothing from the heap.
// It is installed before main, ahead of any physics object, and stays for the process: a block must
// go back to the allocator that made it.
namespace engine {

class BulletMemory {
 public:
  // True once installed (always, after static initialisation); the physics world asks it, which also
  // keeps this file in every program that uses the physics.
  static bool Installed();
};

}  // namespace engine
