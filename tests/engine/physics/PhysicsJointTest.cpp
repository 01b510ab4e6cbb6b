// Ragdoll joints: cone-twist and hinge between bodies and to the world.
#include <cmath>

#include "PhysicsTestWorld.h"

namespace physics_test {
namespace {

BodyId Limb(PhysicsWorld& w, Vec3 at) {
  BodyId b = w.CreateBody({.position = at, .mass = 1});
  w.CreateCollider({.shape = {.type = ShapeType::Capsule, .radius = 0.1f, .height = 1, .axis = 1}, .body = b});
  return b;
}

TEST_F(WorldFixture, HingeKeepsItsAnchorAndItsLimits) {
  // A limb hanging from a hinge about Z at its top end, pushed sideways hard.
  BodyId limb = Limb(world, {0, 5, 0});
  JointId hinge = world.CreateHingeJoint(
      {.body = limb, .anchor = {0, 0.5f, 0}, .axis = {0, 0, 1}, .useLimits = true, .minAngle = -30, .maxAngle = 30});
  ASSERT_TRUE(world.IsValid(hinge));
  EXPECT_NEAR(world.HingeAngle(hinge), 0.0f, 1e-3f);
  // A steady sideways pull that would hold it at about 64 degrees without the limit.
  float maxAngle = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 p0;
    Quat q0;
    world.GetPose(limb, p0, q0);
    world.AddForceAtPosition(limb, {20, 0, 0}, p0 + q0 * Vec3(0, -0.5f, 0));
    world.Step(kDt);
    maxAngle = std::max(maxAngle, std::fabs(world.HingeAngle(hinge)));
    Vec3 p;
    Quat q;
    world.GetPose(limb, p, q);
    const Vec3 top = p + q * Vec3(0, 0.5f, 0);
    // Hitting the limit costs the solver a few centimetres for a step or two.
    ASSERT_NEAR(glm::length(top - Vec3(0, 5.5f, 0)), 0.0f, 0.1f) << "step " << i;
    ASSERT_NEAR((q * Vec3(0, 0, 1)).z, 1.0f, 0.02f) << "turns only about the hinge axis";
  }
  EXPECT_LT(maxAngle, 40.0f) << "at most one step of overshoot";
  EXPECT_NEAR(std::fabs(world.HingeAngle(hinge)), 30.0f, 3.0f) << "held at the limit";
}

TEST_F(WorldFixture, ConeTwistHoldsTwoLimbsTogetherWithinTheSwingCone) {
  BodyId upper = world.CreateBody({.position = {0, 5, 0}, .isKinematic = true});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {0.3f, 1, 0.3f}}, .body = upper});
  BodyId lower = Limb(world, {0, 4, 0});
  JointId joint = world.CreateConeTwistJoint({.body = lower,
                                              .connectedBody = upper,
                                              .anchor = {0, 0.5f, 0},
                                              .axis = {0, -1, 0},
                                              .swingAxis = {1, 0, 0},
                                              .lowTwistLimit = -10,
                                              .highTwistLimit = 10,
                                              .swing1Limit = 30,
                                              .swing2Limit = 30});
  ASSERT_TRUE(world.IsValid(joint));
  float maxSwing = 0, swing = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 p;
    Quat q;
    world.GetPose(lower, p, q);
    world.AddForceAtPosition(lower, {0, 0, 20}, p + q * Vec3(0, -0.5f, 0));
    world.Step(kDt);
    world.GetPose(lower, p, q);
    const Vec3 top = p + q * Vec3(0, 0.5f, 0);
    ASSERT_NEAR(glm::length(top - Vec3(0, 4.5f, 0)), 0.0f, 0.06f) << "step " << i;
    swing = glm::degrees(std::acos(std::clamp(-(q * Vec3(0, -1, 0)).y, -1.0f, 1.0f)));
    maxSwing = std::max(maxSwing, swing);
  }
  EXPECT_LT(maxSwing, 40.0f) << "at most one step of overshoot";
  EXPECT_NEAR(swing, 30.0f, 3.0f) << "held at the edge of the cone";
}

TEST_F(WorldFixture, DestroyingABodyTakesItsJointsAlong) {
  BodyId a = Limb(world, {0, 5, 0});
  BodyId b = Limb(world, {0, 4, 0});
  JointId j = world.CreateHingeJoint({.body = b, .connectedBody = a, .anchor = {0, 0.5f, 0}});
  world.DestroyBody(a);
  EXPECT_FALSE(world.IsValid(j));
  Steps(10);  // b falls freely, nothing dangles
  EXPECT_LT(Pos(b).y, 4.0f);
  EXPECT_FALSE(world.CreateHingeJoint({.body = b, .connectedBody = b}));
}

TEST_F(WorldFixture, JointedLimbsDoNotCollideWithEachOther) {
  // Two overlapping boxes at the joint: without the joint's exemption they would fly apart.
  BodyId a = world.CreateBody({.position = {0, 5, 0}, .isKinematic = true});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {0.5f, 1, 0.5f}}, .body = a});
  BodyId b = world.CreateBody({.position = {0, 4.2f, 0}, .useGravity = false});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {0.5f, 1, 0.5f}}, .body = b});
  world.CreateConeTwistJoint({.body = b, .connectedBody = a, .anchor = {0, 0.4f, 0}, .axis = {0, -1, 0}});
  Steps(30);
  EXPECT_NEAR(Pos(b).y, 4.2f, 0.02f);
  EXPECT_LT(glm::length(world.Velocity(b)), 0.05f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A free bar pinned to the world by a cone-twist joint at its centre and turned by a steady torque:
// where it stops shows which limit holds which axis, and with which sign.
struct LimitCase {
  Vec3 torque;
  Vec3 expectedAxis;  // rotation axis of the resting pose
  float expectedDegrees;
};
class ConeTwistLimits : public WorldFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ConeTwistLimits, HoldTheirOwnAxisWithTheirOwnSign) {
  world.SetGravity({0, 0, 0});
  BodyId bar = world.CreateBody({.position = {0, 5, 0}});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {0.2f, 1, 0.2f}}, .body = bar});
  // Twist about Y within [0, 60]; swing1 about X (swingAxis) within 10; swing2 about Z within 45.
  ASSERT_TRUE(world.CreateConeTwistJoint({.body = bar,
                                          .axis = {0, 1, 0},
                                          .swingAxis = {1, 0, 0},
                                          .lowTwistLimit = 0,
                                          .highTwistLimit = 60,
                                          .swing1Limit = 10,
                                          .swing2Limit = 45}));
  for (int i = 0; i < 200; ++i) {
    world.AddTorque(bar, GetParam().torque);
    world.Step(kDt);
  }
  Vec3 p;
  Quat q;
  world.GetPose(bar, p, q);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), GetParam().expectedDegrees, 4.0f);
  if (GetParam().expectedDegrees > 5) {
    EXPECT_GT(glm::dot(glm::axis(q), GetParam().expectedAxis), 0.95f);
  }
}
INSTANTIATE_TEST_SUITE_P(All, ConeTwistLimits,
                         ::testing::Values(LimitCase{{0, 2, 0}, {0, 1, 0}, 60},  // twist up to the high limit
                                           LimitCase{{0, -2, 0}, {0, 1, 0}, 0},  // the low limit is 0
                                           LimitCase{{2, 0, 0}, {1, 0, 0}, 10},  // swing1 about swingAxis
                                           LimitCase{{0, 0, 2}, {0, 0, 1}, 45},  // swing2 about the third axis
                                           LimitCase{{0, 0, -2}, {0, 0, -1}, 45}));

}  // namespace
}  // namespace physics_test
