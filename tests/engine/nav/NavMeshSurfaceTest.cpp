/*
 * Checks how a surface turns the objects below it into floor and obstacles, and when that leads to
 * a new mesh. CollectGeometry sorts sources by layer, BuildNavMesh builds from them, and the
 * result becomes the mesh that NavSystem offers to agents. With build on load this happens in the
 * first frame, with the shared cache asked before anything is built again. Layouts that cannot be
 * built leave no mesh, one log entry, and agents that wait where they are.
 */
#include "NavSceneFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

TEST_F(NavSceneTest, SurfaceSortsSourcesByLayer) {
  NavMeshSurface* surface = MakeLevel();
  surface->walkableLayers = LayerMask::GetMask({"Ground"});
  // A platform on a layer that is neither floor nor obstacle counts for nothing.
  Box("Stage", {6, 0.5f, 6}, {3, 1, 3}, kDecorLayer, &surface->transform());
  // A switched-off child is left out.
  Box("Hidden", {-6, 1, -6}, {2, 2, 2}, kObstacleLayer, &surface->transform())->SetActive(false);
  NavGeometry g;
  surface->CollectGeometry(g);
  EXPECT_EQ(g.obstacleBoxes().size(), 1u);
  // A box is 12 triangles of 3 indices, so 36 means exactly one box.
  EXPECT_EQ(g.walkableIndices().size(), 36u);  // the ground box only

  ASSERT_TRUE(surface->BuildNavMesh());
  NavHit hit;
  EXPECT_FALSE(surface->navMesh()->SamplePosition({0, 2, 0}, 0.5f, hit));   // crate: cut out
  EXPECT_TRUE(surface->navMesh()->SamplePosition({-6, 0, -6}, 0.2f, hit));  // hidden: not there
  // Both the top of the stage at y = 1 and the ground at y = 0 are within reach of this point, so
  // the height of the hit tells which of them is floor.
  ASSERT_TRUE(surface->navMesh()->SamplePosition({6, 0.5f, 6}, 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);  // the stage is not floor: the ground under it is
  EXPECT_EQ(NavSystem::Get()->mesh(), surface->navMesh());
}

TEST_F(NavSceneTest, SourcesFollowTheirObjectsScaleAndRotation) {
  GameObject* obj = GameObject::Create("Slab");
  obj->transform().SetPosition({1, 2, 3});
  obj->transform().SetRotation(Euler(0, 90, 0));
  obj->transform().SetLocalScale({2, 1, 1});
  auto* src = obj->AddComponent<NavMeshSource>();
  src->center = {1, 0, 0};
  src->size = {2, 4, 6};
  // The centre {1, 0, 0} is scaled to {2, 0, 0}, turned to {0, 0, -2} and moved by {1, 2, 3},
  // which gives {1, 2, 1}.
  const NavBox box = src->WorldBox();
  EXPECT_NEAR(box.center.x, 1.0f, 1e-4f);  // local +x (scaled to 2) turns to world -z
  EXPECT_NEAR(box.center.z, 1.0f, 1e-4f);
  // Half extents stay in the box's own axes: size {2, 4, 6} times scale {2, 1, 1}, halved, is {2,
  // 2, 3}. The quarter turn does not swap x and z.
  EXPECT_NEAR(box.halfExtents.x, 2.0f, 1e-4f);
  EXPECT_NEAR(box.halfExtents.y, 2.0f, 1e-4f);
  EXPECT_NEAR(box.halfExtents.z, 3.0f, 1e-4f);
}

TEST_F(NavSceneTest, SameLayoutBuiltAgainComesFromTheCache) {
  NavMeshSurface* first = MakeLevel("test/cached");
  Frames(1);
  // Holding the mesh here keeps it alive after its surface is destroyed, so the equal pointer
  // below cannot be a new mesh at a reused address.
  const std::shared_ptr<NavMesh> mesh = first->navMesh();
  ASSERT_TRUE(mesh);
  const int builds = NavMeshCache::Shared().buildCount();
  GameObject::Destroy(&first->gameObject());
  Frames(1);
  NavMeshSurface* again = MakeLevel("test/cached");
  Frames(1);
  EXPECT_EQ(again->navMesh(), mesh);
  EXPECT_EQ(NavMeshCache::Shared().buildCount(), builds);
}

TEST_F(NavSceneTest, LayoutWithoutFloorIsReportedAndAgentsStand) {
  GameObject* level = GameObject::Create("Level");
  auto* surface = level->AddComponent<NavMeshSurface>();
  surface->obstacleLayers = LayerMask::GetMask({"Obstacle"});
  Box("Crate", {0, 1, 0}, {2, 2, 2}, kObstacleLayer, &level->transform());
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0});
  agent->SetDestination({5, 0, 0});
  Seconds(1);
  EXPECT_FALSE(surface->navMesh());
  EXPECT_NE(surface->lastError().find("no walkable triangles"), std::string::npos) << surface->lastError();
  // The surface fails in the first frame and many more follow, yet the log holds one entry: the
  // failure is not repeated each frame.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("NavMeshSurface at Level"), std::string::npos) << logged[0];
  EXPECT_EQ(agent->transform().position(), Vec3(-5, 0, 0));
  // Without a mesh the request is neither planned nor dropped.
  EXPECT_TRUE(agent->pathPending());
}

// Loading the same scene twice: its surface builds on load, agents read their designer fields, and the
// second load takes the mesh from the cache.
TEST_F(NavSceneTest, SceneFromDataBuildsOnLoadOnce) {
  Resources::SetContentDir(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
  ASSERT_TRUE(SceneManager::LoadSceneList(Resources::ContentDir()));
  SceneManager::LoadSceneAsync(0);
  // The load takes effect while this frame runs; before it there is no Walker to find.
  Frames(1);
  ASSERT_TRUE(logged.empty()) << logged[0];
  ASSERT_TRUE(NavSystem::Get()->mesh());
  GameObject* walker = GameObject::Find("Walker");
  ASSERT_NE(walker, nullptr);
  auto* agent = walker->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, 5.0f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.0f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_TRUE(agent->isOnNavMesh());
  // Other tests may have added to the shared count, so it serves only as the baseline for the
  // second load.
  const int builds = NavMeshCache::Shared().buildCount();
  EXPECT_GE(builds, 1);

  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // From x = -8 to x = 8 at speed 5 takes a little over three seconds, so by now the agent has
  // come to rest.
  Seconds(5);
  EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.6f);  // stopped short by its stopping distance
  EXPECT_LT(Length(agent->velocity()), 0.05f);

  SceneManager::LoadSceneAsync(0);
  Frames(1);
  EXPECT_EQ(NavMeshCache::Shared().buildCount(), builds);
  ASSERT_TRUE(NavSystem::Get()->mesh());
  // The second load replaced the scene's objects, so the earlier walker and agent pointers must
  // not be used again.
  walker = GameObject::Find("Walker");
  ASSERT_NE(walker, nullptr);
  EXPECT_NEAR(walker->transform().position().x, -8.0f, 0.01f);  // a fresh scene: back at its start
  EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST_F(NavSceneTest, BrokenLayoutInASceneIsReportedOnceAndNothingMoves) {
  Resources::SetContentDir(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
  ASSERT_TRUE(SceneManager::LoadSceneList(Resources::ContentDir()));
  SceneManager::LoadSceneAsync(1);
  Frames(1);
  GameObject* walker = GameObject::Find("Walker");
  ASSERT_NE(walker, nullptr);
  // The destination is accepted although this layout never gets a mesh; the agent just stays at
  // its start.
  EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->SetDestination({8, 0, 0}));
  Seconds(1);
  ASSERT_EQ(logged.size(), 1u);
  // The message is put together from the surface's object and the builder's own error, and the
  // check below wants the layout's name in it as well.
  EXPECT_NE(logged[0].find("NavMeshSurface at Level: navigation mesh build: cellSize must be > 0"), std::string::npos)
      << logged[0];
  EXPECT_NE(logged[0].find("\"test/broken\""), std::string::npos) << logged[0];
  EXPECT_FALSE(NavSystem::Get()->mesh());
  EXPECT_EQ(walker->transform().position(), Vec3(-8, 0, 0));
}
