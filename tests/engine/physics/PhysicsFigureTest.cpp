// A figure: bodies linked by joints. While its bodies are kinematic (a living character's bones with
// trigger colliders, posed by the animation) its bones never pair with each other and its joints stay
// out of the solver; other objects still meet its bones, and it becomes a ragdoll when switched on.
#include <algorithm>

#include "PhysicsTestWorld.h"

namespace physics_test {
namespace {

class Figure : public WorldFixture {
 protected:
  // Three overlapping bones in a column above the ground (hips, chest, head), each a kinematic body
  // with a trigger sphere; chest to hips by a cone-twist, head to chest by a hinge. The hips and
  // the head overlap too, although no joint links them directly.
  void SetUp() override {
    WorldFixture::SetUp();
    for (int i = 0; i < 3; ++i) {
      bones[i] = world.CreateBody({.position = BoneAt(i), .isKinematic = true, .useGravity = false});
      spheres[i] = world.CreateCollider(
          {.shape = {.type = ShapeType::Sphere, .radius = 0.4f}, .body = bones[i], .isTrigger = true, .layer = 2});
    }
    spine = world.CreateConeTwistJoint({.body = bones[1], .connectedBody = bones[0], .anchor = {0, -0.15f, 0}});
    neck = world.CreateHingeJoint({.body = bones[2], .connectedBody = bones[1], .anchor = {0, -0.15f, 0}});
  }
  static Vec3 BoneAt(int i, float x = 0) { return {x, 3.0f + 0.3f * float(i), 0}; }
  // One animated step: every bone is posed a little further along x.
  void Animate(float x) {
    for (int i = 0; i < 3; ++i) world.MoveKinematic(bones[i], BoneAt(i, x), Quat(1, 0, 0, 0));
    world.Step(kDt);
  }
  bool OfFigure(ColliderId c) const {
    return std::find(std::begin(spheres), std::end(spheres), c) != std::end(spheres);
  }
  int PairsWithinFigure() const {
    int n = 0;
    for (const ContactEvent& e : world.Contacts()) n += OfFigure(e.colliderA) && OfFigure(e.colliderB);
    return n;
  }
  void SwitchOn(bool on) {
    for (int i = 0; i < 3; ++i) {
      world.SetKinematic(bones[i], !on);
      world.SetUseGravity(bones[i], on);
      world.SetTrigger(spheres[i], !on);
    }
  }

  BodyId bones[3];
  ColliderId spheres[3];
  JointId spine, neck;
};

TEST_F(Figure, LivingBonesNeverPairWithEachOtherButOthersMeetThem) {
  int within = 0;
  for (int i = 0; i < 20; ++i) {
    Animate(0.1f * float(i));
    within += PairsWithinFigure();
  }
  EXPECT_EQ(within, 0) << "no trigger entry between bones of one figure";
  EXPECT_EQ(world.PairCount(), 0) << "no candidate pair left for the narrow phase";

  // A kinematic trigger of its own (a passing train's blade) sweeps through the figure.
  BodyId blade = world.CreateBody({.position = {6, 3.3f, 0}, .isKinematic = true});
  ColliderId edge = world.CreateCollider(
      {.shape = {.type = ShapeType::Box, .size = {0.5f, 2, 2}}, .body = blade, .isTrigger = true, .layer = 2});
  int bladeEntries = 0;
  for (int i = 0; i < 40; ++i) {
    world.MoveKinematic(blade, {6 - 0.2f * float(i), 3.3f, 0}, Quat(1, 0, 0, 0));
    world.Step(kDt);
    for (const ContactEvent& e : world.Contacts()) {
      EXPECT_FALSE(OfFigure(e.colliderA) && OfFigure(e.colliderB));
      bladeEntries += (e.colliderA == edge || e.colliderB == edge) && e.isTrigger;
    }
  }
  EXPECT_EQ(bladeEntries, 3) << "the blade enters each bone once";
}

TEST_F(Figure, BonesThatNoLongerShareAFigurePairAgain) {
  Animate(0);
  world.DestroyJoint(neck);  // the head is a figure of its own now
  int headAndHips = 0, headAndChest = 0;
  for (int i = 1; i <= 10; ++i) {
    Animate(0.1f * float(i));
    for (const ContactEvent& e : world.Contacts()) {
      const bool head = e.colliderA == spheres[2] || e.colliderB == spheres[2];
      headAndHips += head && (e.colliderA == spheres[0] || e.colliderB == spheres[0]);
      headAndChest += head && (e.colliderA == spheres[1] || e.colliderB == spheres[1]);
    }
  }
  EXPECT_EQ(headAndHips, 1);
  EXPECT_EQ(headAndChest, 1);
  EXPECT_EQ(PairsWithinFigure(), 0) << "hips and chest still one figure";
}

TEST_F(Figure, JointsWaitOutsideTheSolverUntilTheFigureSwitchesOn) {
  Animate(0);
  EXPECT_EQ(world.SimulatedJointCount(), 0) << "two kinematic bodies: nothing for the joint to hold";
  EXPECT_TRUE(world.IsValid(spine));
  EXPECT_NEAR(world.HingeAngle(neck), 0.0f, 1e-3f);

  world.SetKinematic(bones[2], false);  // the head alone turns dynamic: only the neck holds anything
  EXPECT_EQ(world.SimulatedJointCount(), 1);
  world.SetKinematic(bones[2], true);
  EXPECT_EQ(world.SimulatedJointCount(), 0);

  // Bones that do not overlap their non-neighbours, so that nothing but gravity moves them.
  for (ColliderId c : spheres) world.SetShape(c, {.type = ShapeType::Sphere, .radius = 0.2f});
  SwitchOn(true);
  EXPECT_EQ(world.SimulatedJointCount(), 2);
  for (int i = 0; i < 150; ++i) world.Step(kDt);
  // Fallen to the ground as one figure: each joint's anchors still meet.
  auto gap = [&](BodyId child, BodyId parent) {
    Vec3 pc, pp;
    Quat qc, qp;
    world.GetPose(child, pc, qc);
    world.GetPose(parent, pp, qp);
    return glm::length((pc + qc * Vec3(0, -0.15f, 0)) - (pp + qp * Vec3(0, 0.15f, 0)));
  };
  EXPECT_LT(gap(bones[1], bones[0]), 0.05f);
  EXPECT_LT(gap(bones[2], bones[1]), 0.05f);
  for (BodyId b : bones) EXPECT_LT(Pos(b).y, 2.0f) << "fell";

  SwitchOn(false);
  EXPECT_EQ(world.SimulatedJointCount(), 0);
}

TEST_F(Figure, TriggerOfAMovedKinematicBodyIsFoundWhereItWentBeforeAndAfterTheStep) {
  RayHit hit;
  world.MoveKinematic(bones[2], {10, 3.6f, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(world.Raycast({10, 10, 0}, {0, -1, 0}, 20, 1u << 2, hit)) << "before the step";
  EXPECT_EQ(hit.collider, spheres[2]);
  if (world.Raycast({0, 3.6f, -5}, {0, 0, 1}, 10, 1u << 2, hit))
    EXPECT_NE(hit.collider, spheres[2]) << "gone from where it was";
  world.Step(kDt);
  ASSERT_TRUE(world.Raycast({10, 10, 0}, {0, -1, 0}, 20, 1u << 2, hit)) << "after the step";
  EXPECT_EQ(hit.collider, spheres[2]);
}

}  // namespace
}  // namespace physics_test
