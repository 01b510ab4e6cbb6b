#pragma once
// engine::RaycastHit: the nearest hit of Physics::Raycast. A value with checkable handles, so it can
// be kept across frames (the aim ray keeps its last hit) and read safely after the collider is gone.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's origin side
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's rigid body; empty for a static collider

  // The hit collider's transform; nullptr when nothing was hit or it is gone.
  Transform* transform() const;
};

}  // namespace engine
