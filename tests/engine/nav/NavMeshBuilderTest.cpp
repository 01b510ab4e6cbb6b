#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

using namespace engine;
using namespace navtest;

TEST(NavMeshBuilder, FlatGroundBecomesFloorAtItsHeight) {
  NavGeometry g;
  AddGround(g, 10, {0, 2, 0});
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->polygonCount(), 0);
  NavHit hit;
  ASSERT_TRUE(mesh->SamplePosition({1, 2.5f, -1}, 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 2.0f, 0.15f);
  EXPECT_NEAR(hit.position.x, 1.0f, 0.01f);
  EXPECT_NEAR(hit.position.z, -1.0f, 0.01f);
  // The agent radius keeps the floor away from the open edge of the ground.
  EXPECT_FALSE(mesh->SamplePosition({4.9f, 2, 0}, 0.2f, hit));
}

TEST(NavMeshBuilder, BoxObstacleIsCutOutWithTheAgentRadius) {
  NavBuildSettings s;
  s.agentRadius = 0.5f;
  auto mesh = Build(GroundWithBox(), s);
  ASSERT_TRUE(mesh);
  NavHit hit;
  // Nothing on top of the box or under it.
  EXPECT_FALSE(mesh->SamplePosition({0, 2, 0}, 0.5f, hit));
  EXPECT_FALSE(mesh->SamplePosition({0.5f, 0, 0.5f}, 0.4f, hit));
  // The nearest floor to the box's side lies at least about a radius away from it.
  Vec3 nearest;
  ASSERT_TRUE(mesh->NearestPoint({1.05f, 0, 0}, {2, 2, 2}, nearest));
  EXPECT_GE(nearest.x, 1.0f + s.agentRadius - s.cellSize);
  EXPECT_NEAR(nearest.y, 0.0f, 0.15f);
}

TEST(NavMeshBuilder, LowObstacleSlabWithinAStepIsStillCutOut) {
  // A 0.2 m slab could be stepped on (max climb 0.4) if it merged into the floor; as an obstacle it must not.
  NavGeometry g;
  AddGround(g, 12);
  g.AddObstacleBox(NavBox{{0, 0.1f, 0}, {1.5f, 0.1f, 1.5f}});
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  NavHit hit;
  EXPECT_FALSE(mesh->SamplePosition({0, 0.2f, 0}, 1.0f, hit));
}

TEST(NavMeshBuilder, RotatedObstacleBoxCutsItsOwnFootprint) {
  NavGeometry g;
  AddGround(g, 12);
  // A 6 x 1 wall turned 45 degrees about y: its ends sit near (±2.1, ±2.1).
  const float c = std::cos(glm::radians(22.5f)), sn = std::sin(glm::radians(22.5f));
  g.AddObstacleBox(NavBox{{0, 1, 0}, {3, 1, 0.5f}, Quat(c, 0, sn, 0)});
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  NavHit hit;
  EXPECT_FALSE(mesh->SamplePosition({1.8f, 0, -1.8f}, 0.3f, hit));  // along the wall
  EXPECT_TRUE(mesh->SamplePosition({2.5f, 0, 2.5f}, 0.3f, hit));    // beside it, across the diagonal
}

TEST(NavMeshBuilder, SlopeLimitDecidesWhatIsFloor) {
  struct Case {
    float slopeDegrees;
    bool floor;
  };
  for (Case c : {Case{20, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
    // A 6 x 6 m plane tilted about z by the slope, with a flat floor beside it so the build has floor.
    NavGeometry g;
    AddGround(g, 6, {-10, 0, 0});
    const float t = std::tan(glm::radians(c.slopeDegrees));
    const Vec3 v[4] = {{-3, -3 * t, -3}, {3, 3 * t, -3}, {3, 3 * t, 3}, {-3, -3 * t, 3}};
    const int i[6] = {0, 3, 2, 0, 2, 1};
    g.AddWalkableTriangles(v, i);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh) << c.slopeDegrees;
    NavHit hit;
    EXPECT_EQ(mesh->SamplePosition({0, 0, 0}, 0.5f, hit), c.floor) << "slope " << c.slopeDegrees;
  }
}

TEST(NavMeshBuilder, DownFacingTrianglesAreNotFloor) {
  NavGeometry g;
  AddGround(g, 6, {-10, 0, 0});
  const Vec3 v[4] = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
  const int ceiling[6] = {0, 1, 2, 0, 2, 3};  // counter-clockwise from above: faces down
  g.AddWalkableTriangles(v, ceiling);
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  NavHit hit;
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST(NavMeshBuilder, WalkableBoxTopIsFloor) {
  NavGeometry g;
  g.AddWalkableBox(NavBox{{0, 0.5f, 0}, {3, 0.5f, 3}});
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  NavHit hit;
  ASSERT_TRUE(mesh->SamplePosition({0, 1.2f, 0}, 0.5f, hit));
  EXPECT_NEAR(hit.position.y, 1.0f, 0.15f);
}

TEST(NavMeshBuilder, BadInputIsReportedNotBuilt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    const char* expected;  // part of the error text
  };
  auto ground = [](float size) {
    NavGeometry g;
    AddGround(g, size);
    return g;
  };
  NavBuildSettings zeroCell;
  zeroCell.cellSize = 0;
  NavBuildSettings steep;
  steep.agentMaxSlope = 90;
  NavBuildSettings nanHeight;
  nanHeight.agentHeight = nan;
  NavGeometry nanVertex;
  {
    const Vec3 v[3] = {{0, 0, 0}, {0, 0, 1}, {nan, 0, 0}};
    const int i[3] = {0, 1, 2};
    nanVertex.AddWalkableTriangles(v, i);
  }
  NavGeometry onlyObstacles;
  onlyObstacles.AddObstacleBox(NavBox{});

  const Case cases[] = {
      {"empty", NavGeometry{}, {}, "no walkable triangles"},
      {"only obstacles", onlyObstacles, {}, "no walkable triangles"},
      {"zero cell", ground(10), zeroCell, "cellSize must be > 0"},
      {"slope 90", ground(10), steep, "agentMaxSlope"},
      {"nan height", ground(10), nanHeight, "agentHeight"},
      {"nan vertex", nanVertex, {}, "not a finite number"},
      {"too large", ground(1000), {}, "too large for cell size"},
      {"all clearance", ground(0.8f), {}, "no walkable"},
  };
  for (const Case& c : cases) {
    NavBuildResult r = NavMeshBuilder::Build(c.geometry, c.settings);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find("navigation mesh build"), std::string::npos) << c.name;
  }
}

TEST(NavGeometry, BoxTrianglesFaceOutwards) {
  NavBox box{{1, 2, 3}, {1, 2, 0.5f}, glm::angleAxis(glm::radians(30.0f), Vec3{0, 1, 0})};
  Vec3 c[8];
  NavGeometry::BoxCorners(box, c);
  auto idx = NavGeometry::BoxIndices();
  for (size_t t = 0; t < 36; t += 3) {
    const Vec3 a = c[idx[t]], b = c[idx[t + 1]], d = c[idx[t + 2]];
    const Vec3 n = glm::cross(b - a, d - a);
    const Vec3 centroid = (a + b + d) / 3.0f;
    EXPECT_GT(glm::dot(n, centroid - box.center), 0) << "triangle " << t / 3;
  }
}

TEST(NavGeometry, TrianglesOutsideTheGivenCornersAreDropped) {
  NavGeometry g;
  const Vec3 v[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const int i[8] = {0, 1, 2, 0, 1, 7, 0, 1};  // one good, one pointing past the corners, one partial
  g.AddWalkableTriangles(v, i);
  EXPECT_EQ(g.walkableIndices().size(), 3u);
}

TEST(NavMeshBuilder, FloorsAtRoundHeightsStayAtTheirHeight) {
  // Recast rounds span tops up a cell; an agent on such a floor would hover a cell high.
  for (float h : {0.0f, 0.3f, 1.0f, 2.5f, -4.0f}) {
    for (bool asBox : {false, true}) {
      NavGeometry g;
      if (asBox)
        g.AddWalkableBox(NavBox{{0, h - 0.5f, 0}, {5, 0.5f, 5}});
      else
        AddGround(g, 10, {0, h, 0});
      auto mesh = Build(g);
      ASSERT_TRUE(mesh);
      NavHit hit;
      ASSERT_TRUE(mesh->SamplePosition({1, h + 0.3f, 1}, 0.5f, hit)) << h;
      EXPECT_NEAR(hit.position.y, h, 0.02f) << "floor at " << h << (asBox ? " (box)" : " (plane)");
    }
  }
}
