/*
 * Makes the concrete physics components known to the registry in one call, which the PhysicsSystem
 * constructor also makes; a new component type needs its own RegisterType line here before data
 * files can name it.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  Rigidbody::RegisterType();
  BoxCollider::RegisterType();
  SphereCollider::RegisterType();
  CapsuleCollider::RegisterType();
  MeshCollider::RegisterType();
  CharacterJoint::RegisterType();
  HingeJoint::RegisterType();
}

}  // namespace engine
