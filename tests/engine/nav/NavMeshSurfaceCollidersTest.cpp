// The surface reads the physics layer's static box and mesh colliders as level geometry.
#include "NavSceneFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class NavColliders : public NavSceneTest {
 protected:
  void SetUp() override {
    NavSceneTest::SetUp();
    level = GameObject::Create("Level");
    surface = level->AddComponent<NavMeshSurface>();
    surface->obstacleLayers = LayerMask::GetMask({"Obstacle"});
    surface->buildOnLoad = false;
    BoxColliderAt("Ground", {0, -0.5f, 0}, {20, 1, 20}, kGroundLayer);
  }
  BoxCollider* BoxColliderAt(const std::string& name, Vec3 at, Vec3 size, int layer) {
    GameObject* obj = GameObject::Create(name, &level->transform());
    obj->setLayer(layer);
    obj->transform().SetPosition(at);
    auto* box = obj->AddComponent<BoxCollider>();
    box->setSize(size);
    return box;
  }
  bool Floor(Vec3 at, float within = 0.3f) {
    NavHit hit;
    return surface->navMesh()->SamplePosition(at, within, hit);
  }
  GameObject* level = nullptr;
  NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavColliders, StaticBoxCollidersAreFloorAndObstacles) {
  BoxColliderAt("Crate", {0, 1, 0}, {2, 2, 2}, kObstacleLayer);
  // Not level geometry: a trigger, a box on a rigid body, a sphere, a switched-off collider.
  BoxColliderAt("Zone", {5, 1, 5}, {2, 2, 2}, kObstacleLayer)->setIsTrigger(true);
  BoxColliderAt("Barrel", {-5, 1, 5}, {2, 2, 2}, kObstacleLayer)->gameObject().AddComponent<Rigidbody>();
  BoxColliderAt("Off", {5, 1, -5}, {2, 2, 2}, kObstacleLayer)->setEnabled(false);
  GameObject* ball = GameObject::Create("Ball", &level->transform());
  ball->setLayer(kObstacleLayer);
  ball->transform().SetPosition({-5, 1, -5});
  ball->AddComponent<SphereCollider>();

  NavGeometry g;
  surface->CollectGeometry(g);
  EXPECT_EQ(g.obstacleBoxes().size(), 1u);
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_FALSE(Floor({0, 0, 0}, 1.0f));
  for (Vec3 p : {Vec3{5, 0, 5}, Vec3{-5, 0, 5}, Vec3{5, 0, -5}, Vec3{-5, 0, -5}})
    EXPECT_TRUE(Floor(p, 0.1f)) << p.x << ", " << p.z;
}

TEST_F(NavColliders, MeshColliderFloorCountsWhicheverWayItIsWound) {
  // Two 4 x 4 m platforms 0.3 m up (a step), one wound each way, both on the floor layer.
  for (int flip = 0; flip < 2; ++flip) {
    GameObject* obj = GameObject::Create(flip ? "Flipped" : "Plain", &level->transform());
    obj->setLayer(kGroundLayer);
    obj->transform().SetPosition({flip ? 5.0f : -5.0f, 0.3f, 0});
    const std::vector<Vec3> v = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    std::vector<int> t = {0, 3, 2, 0, 2, 1};
    if (flip) t = {0, 2, 3, 0, 1, 2};
    obj->AddComponent<MeshCollider>()->SetMesh(v, t);
  }
  ASSERT_TRUE(surface->BuildNavMesh());
  NavHit hit;
  for (float x : {-5.0f, 5.0f}) {
    ASSERT_TRUE(surface->navMesh()->SamplePosition({x, 0.5f, 0}, 0.5f, hit)) << x;
    EXPECT_NEAR(hit.position.y, 0.3f, 0.15f) << x;
  }
}

TEST_F(NavColliders, MeshColliderOnAnObstacleLayerBlocks) {
  GameObject* wall = GameObject::Create("Wall", &level->transform());
  wall->setLayer(kObstacleLayer);
  // A closed 1 m thick wall across x = 0 from z = -10 to z = 6, as a triangle mesh.
  NavGeometry box;
  box.AddObstacleBox(NavBox{{0, 1, -2}, {0.5f, 1, 8}});
  std::vector<Vec3> v(box.obstacleVertices().begin(), box.obstacleVertices().end());
  std::vector<int> t(box.obstacleIndices().begin(), box.obstacleIndices().end());
  wall->AddComponent<MeshCollider>()->SetMesh(v, t);
  ASSERT_TRUE(surface->BuildNavMesh());
  NavPath path;
  ASSERT_TRUE(surface->navMesh()->FindPath({-5, 0, -5}, {5, 0, -5}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  float farthest = -1e9f;
  for (Vec3 c : path.points()) farthest = std::max(farthest, c.z);
  EXPECT_GT(farthest, 6.0f);  // round the open end of the wall
}
