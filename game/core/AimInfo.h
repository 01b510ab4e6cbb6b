#pragma once
// What the aim ray found: a value record, copied wherever it is passed (a bus payload, a routine's
// argument), so later changes to the aim probe's own record never reach a copy already made.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/DamagableRef.h"

namespace engine {
class Collider;
}

namespace farshot {

struct AimInfo {
  // Where the shot lands: the hit point, or a point far along the ray when nothing was hit.
  engine::Vec3 damagePos{0.0f};
  // Orientation for the impact effect: forward along the hit surface's normal, or the identity.
  engine::Quat damageRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The thing that takes the damage, or none.
  DamagableRef target;
  // The collider that was hit, kept only when it carries one of the damage tags; a "Head" collider
  // makes the shot a headshot.
  engine::Ref<engine::Collider> collider;
  // The latest ray hit (point, normal, distance, collider and its rigid body). A miss leaves it as it
  // was, so it may describe an earlier hit; its handles are checkable, so keeping it is safe.
  engine::RaycastHit raycast;
  // Nothing sets it; it stays false.
  bool onAttack = false;
};

}  // namespace farshot
