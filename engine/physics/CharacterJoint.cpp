/*
 * Supplies the limits and axes of a cone-twist joint, leaving the choice of bodies and the moment
 * of creation to the Joint base. Changed limits reach the physics world through a new joint rather
 * than an edit of the existing one.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void CharacterJoint::RegisterType() {
  Registry::Component<CharacterJoint>("CharacterJoint")
      .Field("connectedBody", &CharacterJoint::connectedBody_)
      .Field("anchor", &CharacterJoint::anchor_)
      .Field("axis", &CharacterJoint::axis_)
      .Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_)
      .Field("enableCollision", &CharacterJoint::enableCollision_);
}

// All four values are stored before the single Recreate, so the joint is never made from a mix of
// old and new limits. Nothing here checks that low lies below high.
void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
  lowTwistLimit_ = lowTwist;
  highTwistLimit_ = highTwist;
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  Recreate();
}

// Anchor and bodies come from the caller, the rest from the fields as they stand now, with angles
// still in degrees.
JointId CharacterJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 anchor) {
  return world.CreateConeTwistJoint({.body = body,
                                     .connectedBody = connected,
                                     .anchor = anchor,
                                     .axis = axis_,
                                     .swingAxis = swingAxis_,
                                     .lowTwistLimit = lowTwistLimit_,
                                     .highTwistLimit = highTwistLimit_,
                                     .swing1Limit = swing1Limit_,
                                     .swing2Limit = swing2Limit_,
                                     .enableCollision = enableCollision_});
}

}  // namespace engine
