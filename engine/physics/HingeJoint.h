#pragma once
// engine::HingeJoint: a hinge for ragdoll knees and elbows. Designer fields (angles in degrees):
// "connectedBody", "anchor" ([0,0,0]), "axis" ([1,0,0]), "useLimits" (false), "minAngle" (-90),
// "maxAngle" (90), "enableCollision" (false). The angle is 0 in the pose the joint was made in and
// positive when this body turns about `axis` as AngleAxis(+degrees, axis) does, relative to the
// connected body.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }
  void SetLimits(bool use, float minAngle, float maxAngle);
  // Current angle in degrees; 0 while the joint does not exist.
  float angle() const;

  static void RegisterType();

 protected:
  JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 anchor) override;

 private:
  bool useLimits_ = false;
  float minAngle_ = -90.0f;
  float maxAngle_ = 90.0f;
};

}  // namespace engine
