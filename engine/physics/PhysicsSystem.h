#pragma once
// engine::PhysicsSystem: the physics layer's place in the frame loop, and the owner of the one
// PhysicsWorld that the components and the Physics facade use.
//
// FixedStep(dt), once per physics step after the FixedUpdate hooks:
//   1. kinematic bodies move to their transforms; dynamic bodies whose transform was moved by hand
//      are teleported there; static colliders follow their transforms; layers follow their objects;
//   2. the world steps by exactly dt (Time::fixedDeltaTime, 0.02 s unless changed; slow motion may
//      set 0.0018 s);
//   3. dynamic bodies write their poses into their transforms, parents before children.
// AfterFixedStep(): the contacts and trigger entries of that step go to OnCollisionEnter (solid
// pairs) and OnTriggerEnter (pairs with a trigger) of the enabled components on both objects (and on
// the object of each side's rigid body when that is another object). Objects being destroyed and
// switched-off components get nothing. Delivery happens outside Bullet, so handlers may create,
// destroy, switch off or move anything.
//
// The engine's Runtime makes the one system and joins it to the frame loop; Get() reaches it (null
// while none exists). Components made while no system exists stay out of the simulation.
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;
class Collider;
class Joint;

class PhysicsSystem : public EngineSystem {
 public:
  // Registers the physics component types and reads the layer names and collision matrix from
  // layersFile (default: <content>/Physics/layers.json); a missing or broken file is logged and
  // the defaults kept (only "Default", everything colliding).
  explicit PhysicsSystem(const std::string& layersFile = {});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* Get();

  PhysicsWorld& world() { return world_; }
  const PhysicsLayers& layers() const { return world_.Layers(); }
  // Replaces names and matrix (also in LayerNames, for data files and LayerMask).
  void SetLayers(const PhysicsLayers& layers);
  uint32_t serial() const { return serial_; }

  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  // ---- bookkeeping, called by the components ----
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Joint* joint);
  void Remove(Joint* joint);
  // A joint's bodies changed: the joints are looked at again before the next step.
  void MarkJointsDirty() { jointsDirty_ = true; }
  // The component behind a world collider, or nullptr when it is gone.
  Collider* ColliderOf(ColliderId id) const;

 private:
  void SyncBeforeStep();
  void WriteBack();
  void Deliver(const ContactEvent& e);

  PhysicsWorld world_;
  uint32_t serial_;
  std::vector<Rigidbody*> bodies_;
  bool bodiesSorted_ = true;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  bool jointsDirty_ = true;            // a body or joint came or went since the joints were last made
  std::vector<ContactEvent> pending_;  // contacts of the last step, waiting for delivery
};

}  // namespace engine
