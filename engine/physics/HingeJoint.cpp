/*
 * Supplies the hinge part of a joint: its limits and the call that turns the designer fields into
 * a world hinge. The base Joint decides when Create runs and keeps the handle. The fields are
 * handed over only then, so a later change needs a remade joint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void HingeJoint::RegisterType() {
  Registry::Component<HingeJoint>("HingeJoint")
      .Field("connectedBody", &HingeJoint::connectedBody_)
      .Field("anchor", &HingeJoint::anchor_)
      .Field("axis", &HingeJoint::axis_)
      .Field("useLimits", &HingeJoint::useLimits_)
      .Field("minAngle", &HingeJoint::minAngle_)
      .Field("maxAngle", &HingeJoint::maxAngle_)
      .Field("enableCollision", &HingeJoint::enableCollision_);
}

// A remade hinge takes its zero from the pose it is made in: one bent to 30 degrees reads 0
// afterwards, and the new limits count from there.
void HingeJoint::SetLimits(bool use, float minAngle, float maxAngle) {
  useLimits_ = use;
  minAngle_ = minAngle;
  maxAngle_ = maxAngle;
  Recreate();
}

float HingeJoint::angle() const {
  PhysicsWorld* w = world();
  return w ? w->HingeAngle(jointId()) : 0.0f;
}

// Ensure has already checked `body` and scaled the anchor; an empty `connected` ties the hinge to
// the world.
JointId HingeJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 anchor) {
  return world.CreateHingeJoint({.body = body,
                                 .connectedBody = connected,
                                 .anchor = anchor,
                                 .axis = axis_,
                                 .useLimits = useLimits_,
                                 .minAngle = minAngle_,
                                 .maxAngle = maxAngle_,
                                 .enableCollision = enableCollision_});
}

}  // namespace engine
