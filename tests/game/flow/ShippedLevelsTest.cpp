// The shipped raid scene, its three layouts and its skies, as the game loads them.
#include <memory>
#include <set>

#include "FlowFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/GameManager_Raid.h"
#include "game/flow/LevelGround.h"

using farshot::EnvSpawner;
using farshot::EventManager;
using farshot::LevelGround;

namespace {

// The places that the layouts keep free for the actors placed into them later (enemies standing or
// patrolling, barrels, contract targets and their escape points, the bomber's run). Each must leave
// a 1 m wide column from the ground to 2 m up free of obstacles.
struct Spot {
  const char* what;
  float x, z;
};
const std::vector<Spot>& SpotsOf(int layout) {
  static const std::vector<Spot> spots[4] = {
      {},
      {{"enemy behind Wall_A", -8, 11},
       {"enemy behind Wall_B", 7, 16},
       {"enemy behind Crates_A", -3, 8.2f},
       {"patrol along the road, west end", -12, 12},
       {"patrol along the road, middle", 0, 12},
       {"patrol along the road, east end", 12, 12},
       {"cover behind Crates_B", 2.5f, 21},
       {"barrel", -6, 4},
       {"barrel", 10, 18},
       {"escape point at the road's west end", -30, 12}},
      {{"enemy behind Container_A", -2, 27.6f},
       {"enemy behind Wall_A", 5, 10.2f},
       {"enemy behind Wall_B", -3, 15.2f},
       {"patrol along the road, south", -8, 4},
       {"patrol along the road, middle", -8, 17},
       {"patrol along the road, north", -8, 30},
       {"barrel by Container_A", 1, 21.5f},
       {"barrel in the lot", 12, 18},
       {"contract target by the office", 20, 27},
       {"through the gate", -22, 34},
       {"escape point on the exit road", -34, 34}},
      {{"enemy behind Wall_A", -5, 6.2f},
       {"enemy behind Wall_B", 6, 5.2f},
       {"enemy behind Crates_A", -4, 14.8f},
       {"enemy in the street", 2.5f, 22},
       {"bomber's run, start", 0, 30},
       {"bomber's run, middle", 0, 16},
       {"bomber's run, past the square", 0, 2},
       {"bomber's run, end at the foot of the post", 0, -25.3f},
       {"patrol across the square, west", -9, 8},
       {"patrol across the square, east", 9, 8},
       {"barrel", -7, 10},
       {"barrel", 8, 14.5f},
       {"contract target between the houses", -11, 27.5f},
       {"escape point west of the village", -34, 27.5f}},
  };
  return spots[layout];
}

constexpr engine::Vec3 kPost{0.0f, 10.0f, -30.0f};  // where the marksman stands

// The layout's scenery alone: its actors (the Enemies and Barrels groups, looked at by
// RaidLayoutsTest) switched off.
engine::GameObject* SceneryOf(engine::GameObject* layout) {
  if (!layout) return nullptr;
  for (const char* group : {"Enemies", "Barrels"})
    if (engine::Transform* t = layout->transform().Find(group)) t->gameObject().SetActive(false);
  return layout;
}

}  // namespace

class ShippedLevelsTest : public FlowTest {
 protected:
  void SetUp() override {
    engine::Prefs::Close();
    Boot(FARSHOT_CONTENT_DIR, true);
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  static uint32_t Mask(std::initializer_list<std::string_view> names) { return engine::LayerNames::GetMask(names); }
};

TEST_F(ShippedLevelsTest, EveryLayoutIsAGroundWithStaticSceneryOnTheGroundAndObstacleLayers) {
  std::set<std::string> signatures;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    engine::Engine::Get().UnloadSceneObjects();
    auto prefab = engine::Resources::Load<engine::Prefab>("Levels/Level_" + std::to_string(n));
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* layout = SceneryOf(engine::Prefab::Instantiate(*prefab));
    ASSERT_NE(layout, nullptr);
    std::vector<LevelGround*> grounds;
    layout->GetComponentsInChildren(grounds);
    ASSERT_EQ(grounds.size(), 1u) << "one ground that sets the sky";
    EXPECT_EQ(grounds[0]->gameObject().layer(), engine::LayerNames::NameToLayer("Ground"));
    std::vector<engine::Collider*> colliders;
    layout->GetComponentsInChildren(colliders);
    std::vector<engine::MeshRenderer*> shapes;
    layout->GetComponentsInChildren(shapes);
    std::vector<engine::Rigidbody*> bodies;
    layout->GetComponentsInChildren(bodies);
    EXPECT_GT(colliders.size(), 20u);
    EXPECT_GE(shapes.size(), colliders.size());
    EXPECT_TRUE(bodies.empty()) << "the scenery does not move";
    for (engine::Collider* c : colliders) {
      const std::string& layer = engine::LayerNames::LayerToName(c->gameObject().layer());
      EXPECT_TRUE(layer == "Ground" || layer == "Obstacle") << c->gameObject().name() << " on " << layer;
      EXPECT_FALSE(c->isTrigger()) << c->gameObject().name();
    }
    std::string names;
    for (engine::Collider* c : colliders) names += c->gameObject().name() + " ";
    signatures.insert(names);
    // The marksman's post: solid ground 10 m up, 30 m behind the field.
    Frames(1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(kPost + engine::Vec3(0, 1, 0), {0, -1, 0}, hit, 5, Mask({"Obstacle"})));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
    // The field seen from there: nothing of the post stands in the way down to its near edge.
    const engine::Vec3 eye = kPost + engine::Vec3(0, 1.7f, 0);
    for (float z : {0.0f, 15.0f, 30.0f}) {
      ASSERT_TRUE(engine::Physics::Raycast(eye, engine::Vec3(0, 0, z) - eye, hit, 200, ~0u)) << z;
      EXPECT_GT(hit.point.z, -3.0f) << "looking at " << z << " the ray stops at " << hit.collider->gameObject().name();
    }
  }
  EXPECT_EQ(signatures.size(), 3u) << "three different layouts";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedLevelsTest, TheSpotsKeptForActorsAreFreeAndStandOnTheGround) {
  std::vector<engine::Collider*> found;
  for (int n = 1; n <= 3; ++n) {
    engine::Engine::Get().UnloadSceneObjects();
    auto prefab = engine::Resources::Load<engine::Prefab>("Levels/Level_" + std::to_string(n));
    ASSERT_NE(prefab, nullptr);
    SceneryOf(engine::Prefab::Instantiate(*prefab));
    Frames(1);
    for (const Spot& s : SpotsOf(n)) {
      SCOPED_TRACE("Level_" + std::to_string(n) + ": " + s.what);
      for (float y : {0.5f, 1.0f, 1.5f}) {
        engine::Physics::OverlapSphere({s.x, y, s.z}, 0.5f, found, Mask({"Obstacle"}));
        EXPECT_TRUE(found.empty()) << found.front()->gameObject().name() << " stands there";
      }
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast({s.x, 3, s.z}, {0, -1, 0}, hit, 5, Mask({"Ground"})));
      EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    }
  }
}

TEST_F(ShippedLevelsTest, TheSkyFolderHoldsThreeWarmDaylightSkies) {
  const auto& skies = LevelGround::skyBoxes();
  ASSERT_EQ(skies.size(), 3u);
  for (const auto& sky : skies) {
    SCOPED_TRACE(sky->name);
    EXPECT_GT(sky->horizon.r, sky->horizon.b) << "a warm horizon";
    EXPECT_GT(sky->top.b, sky->top.r) << "a blue sky above";
    EXPECT_LT(sky->sunDirection.y, 0.0f) << "the sun is up";
    EXPECT_TRUE(sky->fog);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedLevelsTest, TheRaidSceneLoadsItsLayoutAndSkyThroughTheSequencer) {
  std::vector<std::string> infos;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view m) {
    (level == engine::LogLevel::Error ? errors : infos).emplace_back(m);
  });
  StartApplication();
  ASSERT_EQ(loads, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(infos, std::vector<std::string>{"levelID 1"});
  engine::GameObject* layout = engine::GameObject::Find("Level_1");
  ASSERT_NE(layout, nullptr);
  EXPECT_NE(engine::GameObject::Find("EventManager"), nullptr);
  engine::GameObject* controller = engine::GameObject::Find("GameManager_Raid");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetComponent<farshot::GameManager_Raid>(), nullptr);
  ASSERT_NE(LevelGround::Instance(), nullptr);
  ASSERT_NE(engine::RenderSettings::sky(), nullptr);
  EXPECT_EQ(engine::RenderSettings::sky()->path.rfind("Levels/Skyboxes/", 0), 0u);

  // Play begins, the last enemy falls: the counter moves on and the next raid places layout 2.
  std::vector<std::string> seen;
  EventManager::SetTrace([&](std::string_view name, const std::string& payload) {
    seen.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
  });
  Frames(31);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "onTargetActive true"), seen.end());
  EventManager::Fire_onEnemyCount(0);
  EXPECT_EQ(Stored("environmentLevel", 1), 2);
  EventManager::Fire_increaseLevel();
  EventManager::Fire_onNextLevel();  // list 0 position 1: the raid again
  RunTransition();
  EventManager::SetTrace(nullptr);
  ASSERT_EQ(loads, (std::vector<int>{1, 2}));
  EXPECT_EQ(engine::GameObject::Find("Level_1"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Level_2"), nullptr);
  EXPECT_EQ(infos, (std::vector<std::string>{"levelID 1", "levelID 2"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}
