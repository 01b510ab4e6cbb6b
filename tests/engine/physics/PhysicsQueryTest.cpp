// Ray casts and sphere overlaps through Bullet: nearest hit, layer masks, triggers, compounds,
// meshes, the zero radius and the caller's array size.
#include <algorithm>
#include <vector>

#include "PhysicsTestWorld.h"

namespace physics_test {
namespace {

class Queries : public WorldFixture {
 protected:
  // No body is given, so the collider is static and its position is in world space.
  ColliderId StaticBox(Vec3 at, Vec3 size, int layer, bool trigger = false) {
    return world.CreateCollider(
        {.shape = {.type = ShapeType::Box, .size = size}, .position = at, .isTrigger = trigger, .layer = layer});
  }
  static bool Has(const std::vector<ColliderId>& v, ColliderId c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  }
  // OverlapSphere fills the 16 prepared slots and returns how many it wrote; the resize then drops
  // the unused tail. A scene with more than 16 hits would be cut short here, so keep test scenes
  // below that.
  std::vector<ColliderId> Overlap(Vec3 c, float r, uint32_t mask = kAllLayers) {
    std::vector<ColliderId> out(16);
    out.resize(size_t(world.OverlapSphere(c, r, mask, out)));
    return out;
  }
};

TEST_F(Queries, RayReportsTheNearestHitWithPointNormalDistanceAndBody) {
  StaticBox({0, 1, 10}, {2, 2, 2}, 0);
  BodyId b = world.CreateBody({.position = {0, 1, 5}, .isKinematic = true});
  // Centre z = 5 less radius 1 puts the near surface at z = 4, well before the box face at z = 9,
  // although the box was created first.
  ColliderId near = world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = 1}, .body = b});
  RayHit hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 2}, 100, kAllLayers, hit));  // direction need not be unit
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.body, b);
  // The direction has length 2, yet the distance is 4 and not 2: it is measured in world units,
  // not in multiples of the direction.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(Queries, RayStopsAtMaxDistanceAndRefusesDegenerateInput) {
  // Depth 2 around z = 10 puts the front face at z = 9, between the two ray lengths tried below.
  StaticBox({0, 1, 10}, {2, 2, 2}, 0);
  RayHit hit;
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 1}, 8.9f, kAllLayers, hit));
  EXPECT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 9.1f, kAllLayers, hit));
  // A zero direction and a zero length give no hit, while an infinite length is accepted.
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 100, kAllLayers, hit));
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 1}, 0, kAllLayers, hit));
  EXPECT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), kAllLayers, hit));
}

TEST_F(Queries, ShootColliderNeverStopsARayWhoseMaskLeavesItOut) {
  // A wall on "shootCollider" in front of a target on "Agent".
  ColliderId wall = StaticBox({0, 1, 3}, {4, 4, 0.2f}, 6);
  ColliderId target = StaticBox({0, 1, 8}, {1, 2, 1}, 2);
  // Clears bit 6, the wall's layer, and keeps every other layer, including bit 2 for the target.
  const uint32_t aimMask = kAllLayers & ~(1u << 6);
  RayHit hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 300, aimMask, hit));
  EXPECT_EQ(hit.collider, target);
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 300, kAllLayers, hit));
  EXPECT_EQ(hit.collider, wall);
  // The same holds when the wall rides on a moving body with other colliders on other layers.
  BodyId mover = world.CreateBody({.position = {0, 1, 5}, .isKinematic = true});
  // The layer belongs to each collider and not to the body, so one body can be partly hidden from
  // a mask. This wall is at z = 5, still in front of the target.
  world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {4, 4, 0.2f}}, .body = mover, .layer = 6});
  ColliderId visible = world.CreateCollider(
      {.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = mover, .position = {3, 0, 0}, .layer = 0});
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 300, aimMask, hit));
  EXPECT_EQ(hit.collider, target);
  // Both walls end at x = 2 and the target at x = 0.5, so at x = 3 only the visible box, spanning
  // 2.5 to 3.5, can be hit.
  ASSERT_TRUE(world.Raycast({3, 1, 0}, {0, 0, 1}, 300, aimMask, hit));
  EXPECT_EQ(hit.collider, visible);
  EXPECT_EQ(hit.body, mover);
}

TEST_F(Queries, RaysAndOverlapsFindTriggers) {
  ColliderId volume = StaticBox({0, 1, 5}, {2, 2, 2}, 2, /*trigger=*/true);
  BodyId bone = world.CreateBody({.position = {0, 1, -5}, .isKinematic = true, .useGravity = false});
  ColliderId boneCol = world.CreateCollider(
      {.shape = {.type = ShapeType::Capsule, .radius = 0.3f, .height = 1.8f}, .body = bone, .isTrigger = true});
  RayHit hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider, volume);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, -1}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider, boneCol);
  EXPECT_EQ(hit.body, bone) << "a trigger riding on a body reports that body";
  // The sphere lies wholly inside the volume and touches none of its faces, so being inside has to
  // count as overlapping.
  auto found = Overlap({0, 1, 5}, 0.5f);
  EXPECT_TRUE(Has(found, volume));
  found = Overlap({0, 1, -5}, 0.1f);
  EXPECT_TRUE(Has(found, boneCol));
}

TEST_F(Queries, RayReportsTheChildColliderOfACompound) {
  // Both colliders ride on one body, so a hit has to be traced back to the child and not just to
  // the body.
  BodyId b = world.CreateBody({.position = {0, 5, 0}, .useGravity = false});
  ColliderId a =
      world.CreateCollider({.shape = {.type = ShapeType::Box, .size = {1, 1, 1}}, .body = b, .position = {-2, 0, 0}});
  ColliderId c =
      world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = 0.5f}, .body = b, .position = {2, 0, 0}});
  RayHit hit;
  ASSERT_TRUE(world.Raycast({-2, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, a);
  ASSERT_TRUE(world.Raycast({2, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, c);
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  // Each child's nearest surface is 1.5 from the centre, one at x = -1.5 and one at x = 1.5, so a
  // radius of 2.6 reaches both.
  auto found = Overlap({0, 5, 0}, 2.6f);
  EXPECT_TRUE(Has(found, a));
  EXPECT_TRUE(Has(found, c));
  // This sphere is inside the bounds of the whole compound but far from the box, whose nearest
  // face is at x = -1.5. Testing only the compound's bounds would wrongly report it.
  found = Overlap({2, 5, 0}, 0.2f);
  EXPECT_FALSE(Has(found, a));
  EXPECT_TRUE(Has(found, c));
}

TEST_F(Queries, RayHitsAStaticTriangleMeshFromEitherSide) {
  const Vec3 verts[] = {{-5, 2, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 2, 5}};
  // Both triangles are wound so that their own normal points up. They share the diagonal x = z,
  // and the rays at (1, 1) strike exactly that edge, so a gap between them would show as a miss.
  const uint32_t tris[] = {0, 2, 1, 0, 3, 2};
  ColliderId roof = world.CreateCollider({.shape = {.type = ShapeType::TriangleMesh, .mesh = {verts, tris}}});
  ASSERT_TRUE(roof);
  RayHit hit;
  ASSERT_TRUE(world.Raycast({1, 10, 1}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, roof);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // From below the ray meets the back of the triangles, so the reported normal has to be turned
  // round from the upward one.
  ASSERT_TRUE(world.Raycast({1, 1, 1}, {0, 1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, roof);
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f) << "the normal faces the ray";
  EXPECT_TRUE(Has(Overlap({0, 2.3f, 0}, 0.5f), roof));
}

TEST_F(Queries, OverlapFindsEveryTouchingColliderOnceAndHonoursTheMask) {
  ColliderId a = StaticBox({0, 1, 0}, {1, 1, 1}, 0);
  ColliderId t = StaticBox({1.2f, 1, 0}, {1, 1, 1}, 2, true);
  ColliderId farAway = StaticBox({10, 1, 0}, {1, 1, 1}, 0);
  // The sphere spans x from 0.1 to 1.1. It cuts into the first box, which ends at 0.5, and into
  // the trigger, which begins at 0.7.
  auto found = Overlap({0.6f, 1, 0}, 0.5f);
  EXPECT_TRUE(Has(found, a));
  EXPECT_TRUE(Has(found, t));
  EXPECT_FALSE(Has(found, farAway));
  EXPECT_EQ(std::count(found.begin(), found.end(), a), 1);
  found = Overlap({0.6f, 1, 0}, 0.5f, 1u << 2);
  EXPECT_FALSE(Has(found, a));
  EXPECT_TRUE(Has(found, t));
  // An empty mask matches no layer, so even a touching collider is left out.
  EXPECT_FALSE(Has(Overlap({0.6f, 1, 0}, 0.5f, 0), a));
}

TEST_F(Queries, ZeroRadiusFindsOnlyCollidersContainingTheCentre) {
  ColliderId box = StaticBox({0, 1, 0}, {2, 2, 2}, 0);
  BodyId b = world.CreateBody({.position = {5, 1, 0}, .isKinematic = true});
  // Height 2 includes the round ends, so the upper cap is centred at y = 1.5. The point at y = 1.6
  // is therefore inside the cap, and x = 5.6 is 0.6 from the axis, outside the radius of 0.5.
  ColliderId capsule =
      world.CreateCollider({.shape = {.type = ShapeType::Capsule, .radius = 0.5f, .height = 2}, .body = b});
  EXPECT_TRUE(Has(Overlap({0.5f, 1.2f, 0.3f}, 0), box));
  EXPECT_FALSE(Has(Overlap({1.2f, 1, 0}, 0), box));
  EXPECT_TRUE(Has(Overlap({5, 1.6f, 0}, 0), capsule));
  EXPECT_FALSE(Has(Overlap({5.6f, 1, 0}, 0), capsule));
}

TEST_F(Queries, OverlapWritesNoMoreThanTheCallersArrayHolds) {
  for (int i = 0; i < 5; ++i) StaticBox({float(i), 1, 0}, {0.5f, 0.5f, 0.5f}, 0);
  std::vector<ColliderId> out(3);
  // All five boxes are in reach, so the result is the number written, not the number found. An
  // empty array gives 0.
  EXPECT_EQ(world.OverlapSphere({2, 1, 0}, 5, 1u << 0, out), 3);
  std::vector<ColliderId> none;
  EXPECT_EQ(world.OverlapSphere({2, 1, 0}, 5, 1u << 0, none), 0);
}

TEST_F(Queries, DisabledCollidersAreNotFound) {
  ColliderId box = StaticBox({0, 1, 5}, {1, 1, 1}, 0);
  // Disabling keeps the collider's id valid: the same id is switched back on below and is found
  // again.
  world.SetColliderEnabled(box, false);
  RayHit hit;
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 1}, 100, 1u << 0, hit));
  EXPECT_FALSE(Has(Overlap({0, 1, 5}, 1), box));
  world.SetColliderEnabled(box, true);
  EXPECT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 100, 1u << 0, hit));
}

TEST_F(Queries, QueriesBetweenStepsSeeTheLatestPoses) {
  BodyId fast = Ball({0, 1, 0}, 0.5f, {.useGravity = false, .velocity = {50, 0, 0}});
  Steps(5);  // now near x = 5
  RayHit hit;
  ASSERT_TRUE(world.Raycast({5, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.body, fast);
  BodyId moved = Ball({0, 1, 20}, 0.5f, {.isKinematic = true});
  world.MoveKinematic(moved, {0, 1, 30}, Quat(1, 0, 0, 0));
  // No step runs between the move and this ray, so a kinematic move has to be visible to queries
  // at once.
  ASSERT_TRUE(world.Raycast({0, 10, 30}, {0, -1, 0}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.body, moved);
}

}  // namespace
}  // namespace physics_test
