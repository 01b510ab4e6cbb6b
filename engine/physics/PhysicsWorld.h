#pragma once
// engine::PhysicsWorld: one Bullet dynamics world (btDiscreteDynamicsWorld, float precision) behind
// generational handles. Bodies, colliders and joints live in pools owned by the world; the caller
// holds BodyId / ColliderId / JointId and every call with a stale handle does nothing.
//
// What it does:
//  - rigid bodies: mass, kinematic, gravity on/off, linear and angular drag, velocities, forces in
//    the four ForceModes, sleeping;
//  - colliders: box, sphere, capsule, static triangle mesh; several colliders on one body form one
//    compound; a collider has a trigger flag, an enabled flag and a layer (0..31) filtered by the
//    32x32 collision matrix of PhysicsLayers;
//  - queries: nearest ray hit and sphere overlap against a layer mask (triggers are found too);
//  - the explosion force;
//  - contact and trigger-entry pairs gathered after each step into a buffer (Contacts()).
//  - cone-twist and hinge joints for ragdolls.
//
// What it does not do: know about game objects or components (the caller tags each handle with a
// `user` value), interpolate poses between steps, or step more than once per Step() call.
//
// Lifetime rules: the contact buffer and every RayHit / ContactEvent carry handles only, so they stay
// safe after the things they name are destroyed. Nothing may be created or destroyed from inside
// Step(); Step() calls no user code at all.

#include <memory>
#include <span>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- world settings ----------------------------------------------------------------------------
  void SetGravity(Vec3 gravity);  // default (0, -9.81, 0)
  Vec3 Gravity() const;
  // Replaces the layer names and collision matrix; pairs that no longer collide stop at once.
  void SetLayers(const PhysicsLayers& layers);
  const PhysicsLayers& Layers() const;

  // ---- stepping ----------------------------------------------------------------------------------
  // Advances the simulation by exactly one step of `dt` seconds (dt <= 0 does nothing), then
  // gathers the new contact and trigger pairs of that step into Contacts().
  void Step(float dt);
  // The pairs that started touching in the last Step(); valid until the next Step().
  std::span<const ContactEvent> Contacts() const;

  // ---- bodies ------------------------------------------------------------------------------------
  BodyId CreateBody(const BodyDesc& desc);
  // Destroys the body and its joints; its colliders stay, as static colliders at their current
  // world pose.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  uint64_t UserData(BodyId body) const;

  // Pose of the body's own frame (the frame its colliders and joint anchors are given in).
  void GetPose(BodyId body, Vec3& position, Quat& rotation) const;
  // Teleports the body (no velocity is derived from the jump).
  void SetPose(BodyId body, Vec3 position, Quat rotation);
  // Kinematic bodies: moves the body to this pose over the next step, so that it pushes dynamic
  // bodies with the velocity of the move. Does nothing on a dynamic body.
  void MoveKinematic(BodyId body, Vec3 position, Quat rotation);

  void SetMass(BodyId body, float mass);
  float Mass(BodyId body) const;
  void SetKinematic(BodyId body, bool kinematic);
  bool IsKinematic(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  bool UseGravity(BodyId body) const;
  void SetDrag(BodyId body, float drag);
  float Drag(BodyId body) const;
  void SetAngularDrag(BodyId body, float angularDrag);
  float AngularDrag(BodyId body) const;
  void SetBodyEnabled(BodyId body, bool enabled);
  bool IsBodyEnabled(BodyId body) const;

  // Velocity of the centre of mass; the setters do nothing on kinematic bodies.
  Vec3 Velocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec3 velocity);
  Vec3 AngularVelocity(BodyId body) const;  // radians per second
  void SetAngularVelocity(BodyId body, Vec3 angularVelocity);
  Vec3 CenterOfMass(BodyId body) const;  // world position

  // Forces. All of them wake the body and do nothing on kinematic or disabled bodies.
  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
  // The standard explosion: along the line from `center` to the body's centre of mass, applied at
  // the centre of mass, with strength `force` * (1 - distance / radius): full at the centre, 0 at the
  // radius and beyond, no upward bias. radius <= 0 means full strength at any distance. A body whose
  // centre of mass is exactly at `center` gets nothing (there is no direction to push it).
  void AddExplosionForce(BodyId body, float force, Vec3 center, float radius, ForceMode mode = ForceMode::Force);

  bool IsSleeping(BodyId body) const;
  void Sleep(BodyId body);
  void WakeUp(BodyId body);

  // ---- colliders ---------------------------------------------------------------------------------
  // Returns none when the shape is unusable (a mesh without triangles, a mesh on a body, a
  // non-positive size); `error` (if given) then says why.
  ColliderId CreateCollider(const ColliderDesc& desc, std::string* error = nullptr);
  void DestroyCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  uint64_t UserData(ColliderId collider) const;

  // Resizes or reshapes the collider; false (and no change) when the shape is unusable.
  bool SetShape(ColliderId collider, const ShapeDesc& shape, std::string* error = nullptr);
  // The collider's frame: relative to its body when attached, in the world when static.
  void SetColliderPose(ColliderId collider, Vec3 position, Quat rotation);
  void GetColliderWorldPose(ColliderId collider, Vec3& position, Quat& rotation) const;
  // Moves the collider onto `body` (frame relative to the body) or, with none, makes it static
  // (frame in the world).
  void SetColliderBody(ColliderId collider, BodyId body, Vec3 position, Quat rotation);
  BodyId ColliderBody(ColliderId collider) const;
  void SetTrigger(ColliderId collider, bool isTrigger);
  bool IsTrigger(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool IsColliderEnabled(ColliderId collider) const;
  void SetLayer(ColliderId collider, int layer);
  int Layer(ColliderId collider) const;

  // ---- joints ------------------------------------------------------------------------------------
  JointId CreateConeTwistJoint(const ConeTwistJointDesc& desc);
  JointId CreateHingeJoint(const HingeJointDesc& desc);
  void DestroyJoint(JointId joint);
  bool IsValid(JointId joint) const;
  // The hinge's current angle in degrees (0 at creation); 0 for other joints.
  float HingeAngle(JointId joint) const;

  // ---- queries -----------------------------------------------------------------------------------
  // Nearest hit along the ray within maxDistance on a layer in layerMask (bit i = layer i).
  // Trigger colliders are hit too. `direction` need not be unit length; a zero direction or a
  // non-positive distance hits nothing. Infinite distances are clamped to 1e6.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RayHit& out) const;
  // Every enabled collider on a layer in layerMask that touches the sphere (triggers too), each once.
  // Writes up to out.size() handles and returns how many it wrote. A radius of 0 finds the colliders
  // that contain or touch the centre.
  int OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::span<ColliderId> out) const;

  // ---- statistics (tests, benchmarks) -----------------------------------------------------------
  int BodyCount() const;
  int ColliderCount() const;
  // Candidate pairs the broadphase keeps (each one is tested in every step).
  int PairCount() const;
  // Joints in the simulation: a joint between two kinematic bodies (or a kinematic body and the
  // world) holds nothing and waits outside until one side turns dynamic.
  int SimulatedJointCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
