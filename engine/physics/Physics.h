#pragma once
// engine::Physics: the static query facade over the current PhysicsSystem's world. Every call is
// answered by Bullet; with no PhysicsSystem nothing is hit and nothing found.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, direction, hit, 300, ~LayerMask::GetMask({"shootCollider"}))) ...
//   std::vector<Collider*> near;   // caller-owned; its capacity is reused
//   Physics::OverlapSphere(center, radius, near);
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  // Nearest hit along the ray within maxDistance on a layer of layerMask; trigger colliders are hit
  // too. `direction` need not be unit length. On a miss `hit` is left unchanged.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);

  // Every collider touching the sphere (triggers too) on a layer of layerMask, each once, in no
  // particular order. The vector form clears `results` first; the span form writes at most
  // results.size() and returns how many it wrote. A radius of 0 finds the colliders that contain or
  // touch the centre. The pointers are good until something is destroyed or switched off.
  static int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask = kAllLayers);
  static int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, uint32_t layerMask = kAllLayers);

  // World settings.
  static Vec3 gravity();
  static void setGravity(Vec3 g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
