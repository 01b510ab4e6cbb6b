// Bodies in a real Bullet world: falling and resting, force modes, drag, kinematic motion,
// explosion fall-off, compounds and stale handles.
#include <cmath>

#include "PhysicsTestWorld.h"

namespace physics_test {
namespace {

TEST_F(WorldFixture, DynamicBodyFallsOntoGroundAndComesToRest) {
  BodyId ball = Ball({0, 5, 0});
  Steps(50);
  EXPECT_LT(Pos(ball).y, 4.0f) << "gravity pulls it down";
  // Another 8 s of simulated time lets the fall settle and the body reach sleep. The ground's top
  // is at y = 0, so a resting centre sits one radius, 0.5, above it.
  Steps(400);
  EXPECT_NEAR(Pos(ball).y, 0.5f, 0.05f) << "resting on the ground's top face";
  EXPECT_LT(glm::length(world.Velocity(ball)), 0.05f);
  EXPECT_TRUE(world.IsSleeping(ball));
  // No step runs between this call and the check, so AddForce itself must wake the body; waiting
  // for the next Step would be too late.
  world.AddForce(ball, {0, 100, 0}, ForceMode::Impulse);
  EXPECT_FALSE(world.IsSleeping(ball)) << "a force wakes a sleeping body";
}

TEST_F(WorldFixture, GravityOffKeepsBodyInPlace) {
  BodyId ball = Ball({0, 5, 0}, 0.5f, {.useGravity = false});
  Steps(50);
  EXPECT_NEAR(Pos(ball).y, 5.0f, 1e-4f);
  world.SetUseGravity(ball, true);
  Steps(50);
  EXPECT_LT(Pos(ball).y, 4.0f);
}

struct ForceCase {
  ForceMode mode;
  // Force and Acceleration are scaled by dt, while Force and Impulse are divided by mass: 10 *
  // 0.02 / 2 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and 10 unchanged for VelocityChange.
  float expectedSpeed;  // after one step, mass 2, vector (10, 0, 0), dt 0.02
};
class ForceModes : public WorldFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  // Mass 2 keeps the four results apart; with mass 1, Force would equal Acceleration and Impulse
  // would equal VelocityChange.
  BodyId b = Ball({0, 10, 0}, 0.5f, {.mass = 2, .useGravity = false, .angularDrag = 0});
  world.AddForce(b, {10, 0, 0}, GetParam().mode);
  world.Step(kDt);
  EXPECT_NEAR(world.Velocity(b).x, GetParam().expectedSpeed, 1e-3f);
  // Continuous modes last one step only.
  world.Step(kDt);
  // No new force was added, so the speed must hold. A Force left pending would raise 0.1 to 0.2
  // here.
  EXPECT_NEAR(world.Velocity(b).x, GetParam().expectedSpeed, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10 * kDt / 2},
                                           ForceCase{ForceMode::Acceleration, 10 * kDt},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(WorldFixture, ForceAtPositionOffCentreSpinsTheBody) {
  BodyId b = Ball({0, 10, 0}, 0.5f, {.useGravity = false});
  // The point is in world space, 0.5 along X from the centre. The lever (0.5, 0, 0) crossed with
  // (0, 0, 10) gives an angular impulse of (0, -5, 0), while the linear part still acts in full.
  world.AddForceAtPosition(b, {0, 0, 10}, {0.5f, 10, 0}, ForceMode::Impulse);
  world.Step(kDt);
  EXPECT_GT(glm::length(world.AngularVelocity(b)), 1.0f);
  EXPECT_NEAR(world.Velocity(b).z, 10.0f, 1e-3f);
}

TEST_F(WorldFixture, LinearDragSlowsEachStepByOnePlusDragTimesDt) {
  BodyId b = Ball({0, 10, 0}, 0.5f, {.useGravity = false, .drag = 5, .velocity = {4, 0, 0}});
  world.Step(kDt);
  // The divisor form gives 4 / 1.1 = 3.636. Multiplying by 1 - drag * dt would give 3.6, which the
  // tolerance tells apart.
  EXPECT_NEAR(world.Velocity(b).x, 4.0f / (1.0f + 5 * kDt), 1e-3f);
  world.Step(0.0018f);  // slow-motion step: the same law at the new step
  EXPECT_NEAR(world.Velocity(b).x, 4.0f / (1.0f + 5 * kDt) / (1.0f + 5 * 0.0018f), 1e-3f);
}

TEST_F(WorldFixture, KinematicBodyIgnoresForcesAndGravityButPushesDynamicOnes) {
  BodyId pusher = world.CreateBody({.position = {-3, 0.5f, 0}, .isKinematic = true});
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = pusher});
  BodyId ball = Ball({0, 0.5f, 0});
  world.AddForce(pusher, {0, 1000, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_NEAR(Pos(pusher).y, 0.5f, 1e-5f);
  // Move the kinematic box through the ball's place: the ball is shoved along +X.
  for (int i = 1; i <= 60; ++i) {
    // The target is set before each step and advances 0.1, so the step sees a speed of 0.1 / 0.02
    // = 5. The box's front face starts at x = -2.5 and meets the ball's near side at -0.5 around i
    // = 20, well after the speed check at i = 5.
    world.MoveKinematic(pusher, {-3 + i * 0.1f, 0.5f, 0}, Quat(1, 0, 0, 0));
    world.Step(kDt);
    if (i == 5) {
      EXPECT_NEAR(world.Velocity(pusher).x, 0.1f / kDt, 1e-2f) << "velocity comes from the move";
    }
  }
  // Contact with the ball must not hold the box back: it ends on its last target, -3 + 60 * 0.1.
  EXPECT_NEAR(Pos(pusher).x, 3.0f, 1e-4f);
  EXPECT_GT(Pos(ball).x, 3.4f);
}

TEST_F(WorldFixture, SwitchingKinematicOffLetsTheBodyFall) {
  BodyId b = Ball({0, 3, 0}, 0.5f, {.isKinematic = true});
  Steps(20);
  EXPECT_NEAR(Pos(b).y, 3.0f, 1e-5f);
  // The same body must turn dynamic in place; 200 steps give it 4 s to drop from y = 3 and settle.
  world.SetKinematic(b, false);
  Steps(200);
  EXPECT_NEAR(Pos(b).y, 0.5f, 0.05f);
}

struct BlastCase {
  float distance;
  float radius;
  // The fraction is 1 - distance / radius, held at 0 from the radius outwards. A radius of 0 means
  // no fall-off at all.
  float expectedFraction;  // of the full force
};
class ExplosionFalloff : public WorldFixture, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionFalloff, FullAtCentreFallingLinearlyToZeroAtRadius) {
  const BlastCase c = GetParam();
  // Body and blast share y = 10, so the push is purely along X. Distance runs to the body's
  // centre, not its surface: at 1 of 4 the fraction is 0.75, though the sphere's near side is only
  // 0.75 away.
  BodyId b = Ball({c.distance, 10, 0}, 0.25f, {.mass = 2, .useGravity = false});
  world.AddExplosionForce(b, 1000, {0, 10, 0}, c.radius);
  world.Step(kDt);
  const Vec3 v = world.Velocity(b);
  // The blast acts as a one-step force: for fraction 0.75 the speed is 1000 * 0.75 * 0.02 / 2 =
  // 7.5.
  EXPECT_NEAR(v.x, 1000 * c.expectedFraction * kDt / 2, 1e-3f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f) << "no upward bias";
}
// The first distance is 0.01 rather than 0 so that the push has a direction. The rows at 4 and 6
// cover the edge and beyond it, and the last has radius 0 at a distance that would otherwise be
// out of reach.
INSTANTIATE_TEST_SUITE_P(All, ExplosionFalloff,
                         ::testing::Values(BlastCase{0.01f, 4, 1 - 0.01f / 4}, BlastCase{1, 4, 0.75f},
                                           BlastCase{2, 4, 0.5f}, BlastCase{4, 4, 0.0f}, BlastCase{6, 4, 0.0f},
                                           BlastCase{6, 0, 1.0f}));

TEST_F(WorldFixture, ExplosionPushesAwayFromCentreAndSkipsKinematicBodies) {
  BodyId left = Ball({-1, 10, 0}, 0.25f, {.useGravity = false});
  BodyId still = Ball({1, 10, 0}, 0.25f, {.isKinematic = true});
  for (BodyId b : {left, still}) world.AddExplosionForce(b, 1000, {0, 10, 0}, 5);
  world.Step(kDt);
  EXPECT_LT(world.Velocity(left).x, -1.0f);
  EXPECT_NEAR(Pos(still).x, 1.0f, 1e-6f);
}

TEST_F(WorldFixture, ForcesAddedBeforeARebuildStillActAtTheNextStep) {
  // A blast reaches a body, then the same frame turns another of its colliders solid.
  BodyId b = Ball({0, 10, 0}, 0.25f, {.useGravity = false});
  // The extra sphere starts as a trigger, so making it solid later changes the body's solid shape
  // while a force is pending.
  ColliderId extra = world.CreateCollider(
      {.shape = {.type = ShapeType::Sphere, .radius = 0.25f}, .body = b, .position = {0, 0.5f, 0}, .isTrigger = true});
  // Centred at x = -1 the blast pushes towards +X, and radius 0 keeps it at full strength.
  world.AddExplosionForce(b, 1000, {-1, 10, 0}, 0);
  world.SetTrigger(extra, false);
  world.Step(kDt);
  EXPECT_GT(world.Velocity(b).x, 1.0f);
}

TEST_F(WorldFixture, CompoundBodyPutsCentreOfMassBetweenItsColliders) {
  BodyId b = world.CreateBody({.position = {0, 5, 0}, .useGravity = false});
  ColliderId left =
      world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b, .position = {-1, 0, 0}});
  ColliderId right =
      world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b, .position = {3, 0, 0}});
  // Two equal boxes at -1 and 3 balance at (-1 + 3) / 2 = 1.
  EXPECT_NEAR(world.CenterOfMass(b).x, 1.0f, 1e-4f);
  EXPECT_NEAR(Pos(b).x, 0.0f, 1e-5f) << "the body's own frame stays where it was put";
  Vec3 p;
  Quat q;
  // The collider's pose is its offset from the body's frame. Measured from the centre of mass
  // without shifting back, it would come out as 2 instead of 3.
  world.GetColliderWorldPose(right, p, q);
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_EQ(world.ColliderBody(left), b);
  EXPECT_EQ(world.ColliderBody(right), b);
}

TEST_F(WorldFixture, StaleHandlesAreHarmless) {
  BodyId b = Ball({0, 5, 0});
  ColliderId c = world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = 0.2f}, .body = b});
  world.DestroyCollider(c);
  EXPECT_FALSE(world.IsValid(c));
  // From here each call on the dead handle must do nothing, including the second DestroyCollider.
  world.SetTrigger(c, true);
  world.SetLayer(c, 3);
  world.DestroyCollider(c);
  world.DestroyBody(b);
  EXPECT_FALSE(world.IsValid(b));
  world.AddForce(b, {1, 0, 0});
  EXPECT_EQ(world.Velocity(b), Vec3(0.0f));
  // A new body may reuse the slot; the old handle still names nothing.
  BodyId again = Ball({0, 5, 0});
  EXPECT_EQ(again.slot, b.slot);
  EXPECT_FALSE(world.IsValid(b));
  EXPECT_TRUE(world.IsValid(again));
  // The sphere that Ball gave the destroyed body stays behind as a static collider, so this step
  // runs with the new ball overlapping it.
  Steps(1);
}

TEST_F(WorldFixture, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
  BodyId b = world.CreateBody({.position = {2, 5, 0}, .useGravity = false});
  ColliderId c = world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b});
  world.DestroyBody(b);
  EXPECT_TRUE(world.IsValid(c));
  EXPECT_FALSE(world.ColliderBody(c));
  RayHit hit;
  // The box is centred at y = 5 with size 1, so the ray coming down must meet its top at 5.5,
  // before the ground.
  ASSERT_TRUE(world.Raycast({2, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, c);
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  EXPECT_FALSE(hit.body);
}

TEST_F(WorldFixture, DisabledBodyIsOutOfTheSimulation) {
  BodyId b = Ball({0, 5, 0}, 0.5f, {.enabled = false});
  Steps(20);
  EXPECT_NEAR(Pos(b).y, 5.0f, 1e-5f);
  RayHit hit;
  // The ray ends at y = 5, short of the ground but past the ball's top at 5.5, so it would hit the
  // ball if the body were enabled.
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 5, kAllLayers, hit) && hit.body == b);
  world.SetBodyEnabled(b, true);
  Steps(20);
  EXPECT_LT(Pos(b).y, 5.0f);
}

TEST_F(WorldFixture, BadShapesAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 0, 1}}}, &error));
  EXPECT_NE(error.find("box size"), std::string::npos);
  EXPECT_FALSE(world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = -1}}, &error));
  const Vec3 verts[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const uint32_t badIndices[] = {0, 1, 7};
  EXPECT_FALSE(world.CreateCollider({.shape = {.type = ShapeType::TriangleMesh, .mesh = {verts, badIndices}}}, &error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
  BodyId b = Ball({0, 5, 0});
  const uint32_t indices[] = {0, 1, 2};
  // The indices are valid this time, so the refusal comes from attaching a triangle mesh to this
  // non-kinematic body.
  EXPECT_FALSE(
      world.CreateCollider({.shape = {.type = ShapeType::TriangleMesh, .mesh = {verts, indices}}, .body = b}, &error));
  // A refused collider must leave nothing behind, not even a counted slot.
  EXPECT_EQ(world.ColliderCount(), 2);  // the ground and the ball
}

}  // namespace
}  // namespace physics_test
