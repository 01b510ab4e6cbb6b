#pragma once
// engine::CharacterJoint: a cone-twist joint for ragdoll shoulders, hips, spine and neck.
// Designer fields (angles in degrees): "connectedBody" (path to an object with a Rigidbody),
// "anchor" ([0,0,0]), "axis" ([1,0,0], the twist axis), "swingAxis" ([0,1,0]),
// "lowTwistLimit" (-20), "highTwistLimit" (70), "swing1Limit" (40, about swingAxis),
// "swing2Limit" (40, about axis x swingAxis), "enableCollision" (false).
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis() const { return swingAxis_; }
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);

  static void RegisterType();

 protected:
  JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 anchor) override;

 private:
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

}  // namespace engine
