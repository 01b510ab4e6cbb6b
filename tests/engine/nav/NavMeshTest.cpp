#include <gtest/gtest.h>

#include "NavTestGeometry.h"
#include "engine/nav/NavMesh.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = Build(GroundWithBox());
    ASSERT_TRUE(mesh);
  }
  std::shared_ptr<NavMesh> mesh;
  NavPath path;  // reused by every query, as a caller would
};

// Every point along the path stays out of the box grown by most of the agent radius.
void ExpectClearOfBox(const NavPath& path, float margin) {
  for (int i = 1; i < path.cornerCount; ++i)
    for (int k = 0; k <= 20; ++k) {
      const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 20.0f);
      EXPECT_FALSE(InsideFootprint(p, {0, 1, 0}, {1, 1, 1}, margin))
          << "segment " << i << " passes the box at " << p.x << ", " << p.z;
    }
}

}  // namespace

TEST_F(NavMeshQueries, PathGoesAroundTheBox) {
  ASSERT_TRUE(mesh->FindPath({-5, 0, 0}, {5, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.cornerCount, 3);  // a straight line would cross the box
  EXPECT_NEAR(path.corners[0].x, -5, 0.01f);
  EXPECT_NEAR(path.corners[path.cornerCount - 1].x, 5, 0.01f);
  EXPECT_GT(path.Length(), 10.0f);
  EXPECT_LT(path.Length(), 12.0f);
  ExpectClearOfBox(path, 0.3f);
}

TEST_F(NavMeshQueries, PathInTheOpenIsStraight) {
  ASSERT_TRUE(mesh->FindPath({-5, 0, 5}, {5, 0, 5}, path));
  EXPECT_EQ(path.cornerCount, 2);
  EXPECT_NEAR(path.Length(), 10.0f, 0.01f);
}

TEST_F(NavMeshQueries, PathFromOffTheMeshIsInvalid) {
  path.cornerCount = 7;
  EXPECT_FALSE(mesh->FindPath({-5, 30, 0}, {5, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_EQ(path.cornerCount, 0);
}

TEST(NavMeshPaths, UnreachableIslandGivesAPartialPathToTheNearestPoint) {
  NavGeometry g;
  AddGround(g, 10);
  AddGround(g, 4, {9, 0, 0});  // a separate patch 2 m past the ground's edge
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  NavPath path;
  ASSERT_TRUE(mesh->FindPath({-3, 0, 0}, {9, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  const Vec3 end = path.corners[path.cornerCount - 1];
  // The near edge of the ground, less the agent's clearance (rounded to whole cells).
  EXPECT_GT(end.x, 4.0f);
  EXPECT_LT(end.x, 4.6f);
  EXPECT_NEAR(end.z, 0.0f, 0.3f);
}

TEST_F(NavMeshQueries, RaycastStopsAtTheBoxAndPassesBesideIt) {
  NavHit hit;
  EXPECT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_NEAR(hit.position.x, -1.5f, 0.25f);  // the box side less the agent radius
  EXPECT_NEAR(hit.position.z, 0.0f, 0.01f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  EXPECT_NEAR(hit.distance, 5 - 1.5f, 0.3f);
  EXPECT_LT(hit.normal.x, -0.9f);  // the edge faces back toward the start

  EXPECT_FALSE(mesh->Raycast({-5, 0, 4}, {5, 0, 4}, hit));
  EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
  EXPECT_NEAR(hit.distance, 10.0f, 0.01f);
}

TEST_F(NavMeshQueries, RaycastFromOffTheMeshFindsNothing) {
  NavHit hit;
  hit.distance = 3;
  EXPECT_FALSE(mesh->Raycast({0, 50, 0}, {5, 50, 0}, hit));
  EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavMeshQueries, SamplePositionKeepsToItsDistance) {
  NavHit hit;
  ASSERT_TRUE(mesh->SamplePosition({5, 1.5f, 5}, 2.0f, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 0.15f);
  EXPECT_FALSE(mesh->SamplePosition({5, 1.5f, 5}, 1.0f, hit));
  EXPECT_FALSE(mesh->SamplePosition({5, 0, 5}, -1.0f, hit));
}
