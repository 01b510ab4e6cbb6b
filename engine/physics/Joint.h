#pragma once
// engine::Joint: the base of the ragdoll joints. A joint ties the Rigidbody on its own object to
// `connectedBody` (or to the world when that is empty). The anchor is in the object's local space;
// the joint starts at rest in the pose the two bodies have when it is made.
//
// The PhysicsSystem makes the joint at the first physics step at which both bodies exist, and
// makes it again after either body was switched off and on.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  Vec3 anchor() const { return anchor_; }
  Vec3 axis() const { return axis_; }
  bool enableCollision() const { return enableCollision_; }
  JointId jointId() const { return id_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Builds the world joint between these bodies (frames in the body's own frame).
  virtual JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 anchor) = 0;
  PhysicsWorld* world() const;
  void Recreate();  // after a designer value changed

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;

 private:
  friend class PhysicsSystem;
  // Makes the joint when it is missing and both bodies exist (called before a physics step after a
  // body or joint came or went).
  void Ensure();
  void Release();

  JointId id_;
  uint32_t serial_ = 0;
  BodyId madeFor_, madeWith_;  // the bodies the joint was made between
};

}  // namespace engine
