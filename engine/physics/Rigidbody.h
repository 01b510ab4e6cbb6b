#pragma once
// engine::Rigidbody: puts its object under the physics simulation. Colliders on the object and on
// its children (down to the next Rigidbody) become the body's shape.
//
// Each physics step the PhysicsSystem moves a kinematic body to its transform, steps the world,
// and writes a dynamic body's pose back into its transform. Moving a dynamic body's transform by hand
// teleports the body at the next step.
//
// Designer fields: "mass" (1), "drag" (0), "angularDrag" (0.05), "useGravity" (true),
// "isKinematic" (false).
//
// Does not: interpolate between steps, or keep forces added while the body is switched off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  // ---- designer values ----
  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);

  // ---- motion ----
  Vec3 velocity() const;
  void setVelocity(Vec3 v);      // ignored on kinematic bodies
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);
  Vec3 worldCenterOfMass() const;
  // The simulated pose (equal to the transform's after each step for dynamic bodies).
  Vec3 position() const;
  Quat rotation() const;

  // ---- forces (ignored by kinematic and switched-off bodies) ----
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // The standard explosion: strength force * (1 - distance / radius) from `center` towards the
  // centre of mass, 0 at and beyond the radius, no upward bias; radius <= 0 is full strength
  // anywhere. With the default mode it acts as a force over the next physics step.
  void AddExplosionForce(float force, Vec3 center, float radius, ForceMode mode = ForceMode::Force);

  // ---- sleeping ----
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // ---- engine side ----
  BodyId bodyId() const { return body_; }
  static void RegisterType();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class Collider;
  PhysicsWorld* world() const;  // null when the body is not in the current world
  void ReattachColliders();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;

  BodyId body_;
  uint32_t serial_ = 0;      // which PhysicsSystem made body_
  int depth_ = 0;            // hierarchy depth, so that parents are written before children
  Vec3 lastPosition_{0.0f};  // transform pose after the last write-back
  Quat lastRotation_{1, 0, 0, 0};
};

}  // namespace engine
