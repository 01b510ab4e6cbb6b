#pragma once
// Registers the physics components with the component registry so that data files can name them:
// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterJoint,
// HingeJoint. Call once at start-up, before loading scenes or prefabs (calling again is harmless).
namespace engine {
void RegisterPhysicsTypes();
}
