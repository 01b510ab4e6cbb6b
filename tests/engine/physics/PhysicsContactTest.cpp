// Contact and trigger-entry pairs gathered during the step and handed out after it.
#include <vector>

#include "PhysicsTestWorld.h"

namespace physics_test {
namespace {

// Steps a bare physics world and counts the contact entries it reports. Contacts() holds the
// entries of the latest step, so the tests read it after each step and add up the counts; reading
// it once at the end would miss earlier entries. CountPairs accepts the two colliders in either
// order, because the world may report a pair either way round, and tells solid contacts from
// trigger entries. The tests cover pair lifetime, triggers, kinematic bodies, layers and switching
// a body's state.
int CountPairs(std::span<const ContactEvent> events, ColliderId a, ColliderId b, bool trigger) {
  int n = 0;
  for (const ContactEvent& e : events)
    if (e.isTrigger == trigger && ((e.colliderA == a && e.colliderB == b) || (e.colliderA == b && e.colliderB == a)))
      ++n;
  return n;
}

TEST_F(WorldFixture, SolidContactIsReportedOnceWhenThePairStartsTouching) {
  BodyId ball = Ball({0, 2, 0});
  const ColliderId ballCol{1, 1};  // the second collider made in this world
  ASSERT_TRUE(world.IsValid(ballCol));
  int entries = 0;
  int stepOfEntry = -1;
  for (int i = 0; i < 200; ++i) {
    world.Step(kDt);
    const int n = CountPairs(world.Contacts(), ballCol, ground, false);
    // Details are checked at the first entry; -1 means that none has come yet.
    if (n && stepOfEntry < 0) {
      stepOfEntry = i;
      for (const ContactEvent& e : world.Contacts()) {
        const bool ballIsA = e.colliderA == ballCol;
        EXPECT_EQ(ballIsA ? e.bodyA : e.bodyB, ball);
        EXPECT_FALSE(ballIsA ? e.bodyB : e.bodyA) << "the ground has no body";
        // The normal and the relative velocity are both given for A against B, so their signs flip
        // when the ball is B. A ball falling at 5 as B reads +5 and becomes -5 here.
        const float up = ballIsA ? e.normal.y : -e.normal.y;
        EXPECT_GT(up, 0.9f) << "normal from B to A";
        const float fall = ballIsA ? e.relativeVelocity.y : -e.relativeVelocity.y;
        EXPECT_LT(fall, -3.0f) << "velocity before the step";
        EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
      }
    }
    entries += n;
  }
  EXPECT_EQ(entries, 1);
  // Also fails if the pair was never reported, since the value is then still -1.
  EXPECT_GT(stepOfEntry, 10);
}

TEST_F(WorldFixture, TouchingAgainAfterSeparatingIsANewEntry) {
  BodyId ball = Ball({0, 0.5f, 0});
  const ColliderId ballCol{1, 1};
  int entries = 0;
  for (int i = 0; i < 20; ++i) {
    world.Step(kDt);
    entries += CountPairs(world.Contacts(), ballCol, ground, false);
  }
  EXPECT_EQ(entries, 1);
  // Lifting the ball ends the first contact, so the landing that follows must count as a second
  // entry.
  world.SetPose(ball, {0, 3, 0}, Quat(1, 0, 0, 0));
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    entries += CountPairs(world.Contacts(), ballCol, ground, false);
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(WorldFixture, DynamicBodyPassesThroughATriggerAndTheEntryIsReportedOnce) {
  ColliderId volume = world.CreateCollider(
      {.shape = {.type = ShapeType::Box, .size = {4, 1, 4}}, .position = {0, 3, 0}, .isTrigger = true});
  Ball({0, 6, 0}, 0.3f);
  // Third collider in this world, after the ground and the volume.
  const ColliderId ballCol{2, 1};
  int triggerEntries = 0, solid = 0;
  for (int i = 0; i < 200; ++i) {
    world.Step(kDt);
    triggerEntries += CountPairs(world.Contacts(), ballCol, volume, true);
    solid += CountPairs(world.Contacts(), ballCol, volume, false);
  }
  EXPECT_EQ(triggerEntries, 1);
  EXPECT_EQ(solid, 0);
  // Looks at the last step alone, when a ball already lying on the ground adds no new entry.
  EXPECT_EQ(CountPairs(world.Contacts(), ballCol, ground, false), 0);
}

TEST_F(WorldFixture, KinematicTriggerOnABodyReportsEntryButPushesNothing) {
  // A living character's bone: kinematic, trigger. A ball rolls into it and goes on through.
  BodyId bone = world.CreateBody({.position = {0, 0.5f, 0}, .isKinematic = true});
  ColliderId boneCol =
      world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = bone, .isTrigger = true});
  BodyId ball = Ball({-3, 0.5f, 0}, 0.3f, {.useGravity = false, .velocity = {5, 0, 0}});
  const ColliderId ballCol{2, 1};
  int entries = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step(kDt);
    entries += CountPairs(world.Contacts(), ballCol, boneCol, true);
  }
  EXPECT_EQ(entries, 1);
  // The bone's box spans x from -0.5 to 0.5, so a centre beyond 2 means the ball came out on the
  // far side instead of being stopped.
  EXPECT_GT(Pos(ball).x, 2.0f);
}

// The three shapes overlap on purpose: both boxes reach 0.1 below the ground's top, and they share
// x from 0 to 0.5. No pair has a dynamic body, so none is reported.
TEST_F(WorldFixture, StaticAndKinematicSolidsReportNothing) {
  BodyId k = world.CreateBody({.position = {0, 0.4f, 0}, .isKinematic = true});
  ColliderId kc = world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = k});
  ColliderId s =
      world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .position = {0.5f, 0.4f, 0}});
  int events = 0;
  for (int i = 0; i < 10; ++i) {
    world.Step(kDt);
    events += CountPairs(world.Contacts(), kc, ground, false) + CountPairs(world.Contacts(), kc, s, false) +
              CountPairs(world.Contacts(), s, ground, false);
  }
  EXPECT_EQ(events, 0);
}

TEST_F(WorldFixture, CollisionMatrixLetsIgnoredLayersPassThrough) {
  BodyId ghost = world.CreateBody({.position = {0, 2, 0}});
  ColliderId ghostCol =
      world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = 0.5f}, .body = ghost, .layer = 7});
  int entries = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step(kDt);
    entries += CountPairs(world.Contacts(), ghostCol, ground, false);
  }
  EXPECT_LT(Pos(ghost).y, -1.0f) << "\"Ghost\" does not collide with \"Ground\"";
  EXPECT_EQ(entries, 0);
  // Changing the matrix takes effect at once.
  world.SetPose(ghost, {0, 2, 0}, Quat(1, 0, 0, 0));
  // Clears the speed gained while falling through the ground, so the second drop starts from rest.
  world.SetVelocity(ghost, {0, 0, 0});
  PhysicsLayers all = world.Layers();
  // Edits a local copy; the world uses the new matrix once SetLayers hands it back.
  all.SetCollides(7, 1, true);
  world.SetLayers(all);
  Steps(150);
  EXPECT_NEAR(Pos(ghost).y, 0.5f, 0.05f);
}

TEST_F(WorldFixture, CompoundChildrenOnAnIgnoredLayerDoNotTouch) {
  // One body, two colliders: one on "Ghost" (ignores "Ground") low, one on Default higher up.
  BodyId b = world.CreateBody({.position = {0, 2, 0}});
  // The layer belongs to the collider, not the body, so two shapes on one body can follow
  // different rules. Were this lower box to collide, the body would come to rest at y = 1.5
  // instead of -0.5.
  world.CreateCollider(
      {.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b, .position = {0, -1, 0}, .layer = 7});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b, .position = {0, 1, 0}});
  Steps(200);
  // The upper box rests on the ground (its centre at 0.5), the ghost box sunk below.
  EXPECT_NEAR(Pos(b).y, -0.5f, 0.06f);
}

TEST_F(WorldFixture, RagdollSwitchTurnsTriggersSolidAndTheBodyFallsOntoTheGround) {
  BodyId bone = world.CreateBody({.position = {0, 2, 0}, .isKinematic = true, .useGravity = false});
  ColliderId c = world.CreateCollider(
      {.shape = {.type = ShapeType::Capsule, .radius = 0.2f, .height = 1}, .body = bone, .isTrigger = true});
  Steps(10);
  // All three switches matter: a kinematic body would not fall, without gravity it would hang at y
  // = 2, and a trigger would drop through the ground.
  world.SetKinematic(bone, false);
  world.SetUseGravity(bone, true);
  world.SetTrigger(c, false);
  int entries = 0;
  for (int i = 0; i < 300; ++i) {
    world.Step(kDt);
    entries += CountPairs(world.Contacts(), c, ground, false);
  }
  // At least one, as the capsule may leave the ground and touch it again while it topples.
  EXPECT_GE(entries, 1);
  EXPECT_LT(Pos(bone).y, 0.55f);
  // Lying flat, the capsule's centre is at its radius, 0.2; anything under 0.1 would mean it had
  // sunk in.
  EXPECT_GT(Pos(bone).y, 0.1f);
}

}  // namespace
}  // namespace physics_test
