#pragma once
// engine::Collision: what OnCollisionEnter hands a component about a new solid contact. It is a
// value built after the physics step; its references are checkable handles, so keeping one is safe.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Ref<Collider> collider;       // the other collider
  Ref<Rigidbody> rigidbody;     // the other collider's rigid body; empty when it is static
  Vec3 point{0.0f};             // a contact point in the world
  Vec3 normal{0.0f};            // unit normal pointing from the other collider towards this one
  Vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's, before the step
  float impulse = 0.0f;         // total impulse of the contact in that step

  // The other collider's object and transform; nullptr once it is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
