// The three raid layouts with their actors, each placed by the real sequencer from "environmentLevel"
// and run on the game's engine layers: the guards, barrels, contract target and bomber of each layout,
// the layout's own navigation mesh, and what the special actors do on it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "game/actors/Enemy.h"
#include "game/actors/Enemy_SuicideBomber.h"
#include "game/actors/Enemy_Target.h"
#include "game/actors/explosionBarrel.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/LevelGround.h"

using engine::GameObject;
using engine::Vec3;
using farshot::Enemy;
using farshot::EventManager;

namespace {

// What each layout brings (index = layout number).
struct Cast {
  int guards, targets, bombers, barrels;
};
constexpr Cast kCast[4] = {{}, {5, 0, 0, 0}, {5, 1, 0, 2}, {4, 0, 1, 2}};

// A wall of each layout, with a point in front of it (toward the marksman) and one behind it.
struct Cover {
  const char* wall;
  Vec3 front, back;
};
const Cover kCover[4] = {{},
                         {"Wall_A", {-8, 0, 8.4f}, {-8, 0, 10.8f}},
                         {"Wall_A", {5, 0, 7.4f}, {5, 0, 9.8f}},
                         {"Wall_A", {-5, 0, 3.4f}, {-5, 0, 5.8f}}};

float DistanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Moves(const engine::Component& c) {
  const engine::Rigidbody* rb = c.gameObject().GetComponentInParent<engine::Rigidbody>();
  return rb != nullptr;
}

}  // namespace

class RaidLayoutsTest : public FlowTest {
 protected:
  std::vector<std::string> seen;  // "F<frame> name payload"
  GameObject* layout = nullptr;

  void SetUp() override {
    engine::Prefs::Close();
    Boot(FARSHOT_CONTENT_DIR, true);
  }
  void TearDown() override {
    EventManager::SetTrace(nullptr);
    FlowTest::TearDown();
  }

  // A raid on the layout that the stored counter picks, as the application opens it.
  void StartRaid(int environmentLevel, int layoutNumber) {
    engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, environmentLevel);
    StartApplication();
    ASSERT_EQ(loads, (std::vector<int>{0, 1, 2}));
    Frames(2);  // the layout's first frame: its navigation mesh is in, the actors stand on it
    layout = GameObject::Find("Level_" + std::to_string(layoutNumber));
    ASSERT_NE(layout, nullptr);
    EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      seen.push_back("F" + std::to_string(engine::Time::frameCount()) + " " + std::string(name) +
                     (payload.empty() ? "" : " " + payload));
    });
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  template <class Fn>
  bool RunUntil(Fn&& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  int Seen(const std::string& what) const {
    return static_cast<int>(std::count_if(
        seen.begin(), seen.end(), [&](const std::string& s) { return s.find(" " + what) != std::string::npos; }));
  }

  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    layout->GetComponentsInChildren(out);
    return out;
  }
  std::vector<Enemy*> Guards() const {
    std::vector<Enemy*> out;
    for (Enemy* e : All<Enemy>())
      if (e->typeName() == "Enemy") out.push_back(e);
    return out;
  }
  Vec3 Point(const char* path) const {
    engine::Transform* t = layout->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->position() : Vec3(0);
  }
  static engine::NavMesh& Mesh() { return *engine::NavSystem::Get()->mesh(); }

  // A place an actor uses: a 1 m column up to 2 m high, free of the layout's standing obstacles
  // (barrels and characters move, so they do not count), over ground at y = 0, on the mesh.
  void ExpectFreeOnTheMesh(Vec3 p, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<engine::Collider*> found;
    const uint32_t obstacle = engine::LayerNames::GetMask({"Obstacle"});
    for (float y : {0.5f, 1.0f, 1.5f}) {
      engine::Physics::OverlapSphere({p.x, y, p.z}, 0.5f, found, obstacle);
      std::erase_if(found, [](engine::Collider* c) { return Moves(*c); });
      EXPECT_TRUE(found.empty()) << found.front()->gameObject().name() << " stands there";
    }
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({p.x, 3, p.z}, {0, -1, 0}, hit, 5, engine::LayerNames::GetMask({"Ground"})));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    engine::NavHit onMesh;
    ASSERT_TRUE(Mesh().SamplePosition(p, 0.3f, onMesh));
    EXPECT_NEAR(onMesh.position.y, 0.0f, 0.25f) << "the ground, not a roof or the post";
  }
  // The walk from `from` to `to` on the mesh reaches it.
  void ExpectReachable(Vec3 from, Vec3 to, const std::string& what) {
    engine::NavPath path;
    ASSERT_TRUE(Mesh().FindPath(from, to, path)) << what;
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << what;
  }
};

TEST_F(RaidLayoutsTest, EachLayoutBringsItsActorsOnItsOwnNavigationMeshWithTheWallsCutOut) {
  // Counter values 1..3 and the doubled 4 and 5 (layout 1 again).
  const int counters[][2] = {{1, 1}, {2, 2}, {3, 3}, {5, 1}};
  for (const auto& [counter, n] : counters) {
    SCOPED_TRACE("environmentLevel " + std::to_string(counter) + ", Level_" + std::to_string(n));
    if (layout) {  // the next raid, as the result screen's next button would open it
      EventManager::Fire_loadLevel(farshot::SceneIndex::Game_Main_Raid);
      engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, counter);
      RunTransition();
      Frames(2);
      layout = GameObject::Find("Level_" + std::to_string(n));
    } else {
      StartRaid(counter, n);
    }
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(GameObject::Find("NavFloor"), nullptr) << "the scene brings no floor of its own";

    // The cast, all inside the layout's Enemies group (barrels in its Barrels group).
    const Cast& cast = kCast[n];
    const std::vector<Enemy*> guards = Guards();
    EXPECT_EQ(static_cast<int>(guards.size()), cast.guards);
    EXPECT_EQ(static_cast<int>(All<farshot::Enemy_Target>().size()), cast.targets);
    EXPECT_EQ(static_cast<int>(All<farshot::Enemy_SuicideBomber>().size()), cast.bombers);
    EXPECT_EQ(static_cast<int>(All<farshot::explosionBarrel>().size()), cast.barrels);
    EXPECT_EQ(Enemy::enemyCount, cast.guards + cast.targets + cast.bombers);
    int patrolling = 0;
    for (Enemy* e : All<Enemy>()) {
      EXPECT_EQ(e->transform().parent(), layout->transform().Find("Enemies")) << e->name();
      patrolling += e->Patrol;
    }
    EXPECT_GE(patrolling, 1) << "someone walks a route";
    for (farshot::explosionBarrel* b : All<farshot::explosionBarrel>())
      EXPECT_EQ(b->transform().parent(), layout->transform().Find("Barrels")) << b->gameObject().name();

    // The layout's own mesh, built from its ground and its cover.
    std::vector<engine::NavMeshSurface*> surfaces = All<engine::NavMeshSurface>();
    ASSERT_EQ(surfaces.size(), 1u);
    engine::NavMeshSurface& surface = *surfaces[0];
    EXPECT_EQ(&surface.gameObject(), layout);
    EXPECT_EQ(surface.layoutId, "Level_" + std::to_string(n));
    ASSERT_NE(surface.navMesh(), nullptr) << surface.lastError();
    ASSERT_EQ(engine::NavSystem::Get()->mesh(), surface.navMesh());
    EXPECT_GT(Mesh().polygonCount(), 20);
    // No floor where the cover stands on the ground in and around the field.
    int cut = 0;
    for (engine::BoxCollider* box : All<engine::BoxCollider>()) {
      if (Moves(*box) || box->gameObject().layer() != engine::LayerNames::NameToLayer("Obstacle")) continue;
      const engine::Transform& t = box->transform();
      const Vec3 c = t.TransformPoint(box->center());
      const float bottom = c.y - 0.5f * box->size().y * t.lossyScale().y;
      if (std::abs(bottom) > 0.05f || std::abs(c.x) > 30 || c.z < -10 || c.z > 45) continue;
      engine::NavHit hit;
      EXPECT_FALSE(Mesh().SamplePosition({c.x, 0, c.z}, 0.3f, hit)) << box->gameObject().name() << " is walked through";
      ++cut;
    }
    EXPECT_GT(cut, 10);
    const Cover& cover = kCover[n];
    engine::NavPath around;
    ASSERT_TRUE(Mesh().FindPath(cover.front, cover.back, around));
    EXPECT_EQ(around.status, engine::NavPathStatus::Complete);
    EXPECT_GT(around.Length(), DistanceXZ(cover.front, cover.back) + 1.5f) << "the way round " << cover.wall;

    // Every actor, waypoint and escape point stands free on the mesh, and every route can be walked.
    for (farshot::Agent* a : All<farshot::Agent>()) {
      ExpectFreeOnTheMesh(a->transform().position(), a->name());
      auto* nav = a->gameObject().GetComponent<engine::NavMeshAgent>();
      ASSERT_NE(nav, nullptr) << a->name();
      EXPECT_TRUE(nav->isOnNavMesh()) << a->name();
    }
    for (farshot::explosionBarrel* b : All<farshot::explosionBarrel>())
      ExpectFreeOnTheMesh(b->transform().position(), b->gameObject().name());
    for (Enemy* e : All<Enemy>()) {
      ASSERT_FALSE(e->waypoints.empty()) << e->name();
      Vec3 from = e->transform().position();
      for (const auto& wp : e->waypoints) {
        ASSERT_NE(wp.get(), nullptr) << e->name();
        ExpectFreeOnTheMesh(wp->position(), e->name() + " waypoint " + wp->gameObject().name());
        ExpectReachable(from, wp->position(), e->name() + " to " + wp->gameObject().name());
        from = wp->position();
      }
      if (e->typeName() != "Enemy") {
        ASSERT_NE(e->escapeT.get(), nullptr) << e->name();
        ExpectFreeOnTheMesh(e->escapeT->position(), e->name() + "'s point");
        ExpectReachable(e->transform().position(), e->escapeT->position(), e->name() + "'s run");
      } else {
        EXPECT_EQ(e->escapeT.get(), nullptr) << e->name();
      }
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RaidLayoutsTest, EveryBarrelOfTheDepotAndTheVillageCatchesAGuard) {
  for (int n : {2, 3}) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    if (layout) {
      EventManager::Fire_loadLevel(farshot::SceneIndex::Game_Main_Raid);
      engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, n);
      RunTransition();
      Frames(2);
      layout = GameObject::Find("Level_" + std::to_string(n));
      ASSERT_NE(layout, nullptr);
    } else {
      StartRaid(n, n);
    }
    std::vector<farshot::explosionBarrel*> barrels = All<farshot::explosionBarrel>();
    ASSERT_EQ(barrels.size(), 2u);
    std::vector<engine::Ref<farshot::explosionBarrel>> refs(barrels.begin(), barrels.end());
    const std::vector<Enemy*> guards = Guards();
    auto dead = [&] { return std::count_if(guards.begin(), guards.end(), [](Enemy* e) { return e->isDeath; }); };
    for (auto& barrel : refs) {
      ASSERT_NE(barrel.get(), nullptr) << "one blast set off another barrel";
      const std::string name = barrel->gameObject().name();
      const auto before = dead();
      barrel->GetHit();
      Frames(2);
      EXPECT_EQ(barrel.get(), nullptr) << name << " is gone";
      EXPECT_GT(dead(), before) << name << " caught no guard";
    }
    EXPECT_EQ(Seen("onLevelCompleted"), 0) << "guards are left standing";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RaidLayoutsTest, TheDepotsContractTargetRunsThroughTheGateAndItsEscapeLosesTheLevel) {
  StartRaid(2, 2);
  std::vector<farshot::Enemy_Target*> targets = All<farshot::Enemy_Target>();
  ASSERT_EQ(targets.size(), 1u);
  farshot::Enemy_Target& target = *targets[0];
  EXPECT_EQ(farshot::Enemy_Target::Target_ID(), target._target_id);
  EXPECT_EQ(target._target_id, 1) << "the smuggler's contract";
  const Vec3 escape = Point("Enemies/EscapePoint");
  // The guards are out of the way (they would end the level on their own), then a shot sounds.
  for (Enemy* g : Guards()) g->BarrelExplosion();
  EXPECT_EQ(Enemy::enemyCount, 1);
  Frames(30);
  EXPECT_LT(DistanceXZ(target.transform().position(), Point("Enemies/Routes/Target/WP0")), 0.1f) << "it waits";
  EventManager::Fire_onPlayerShoot(false);
  const float alarmAt = engine::Time::time();
  bool crossed = false;
  Vec3 atGate{0};
  ASSERT_TRUE(RunUntil(
      [&] {
        const Vec3 p = target.transform().position();
        if (!crossed && p.x <= -22.0f) crossed = true, atGate = p;
        return Seen("onEnemyEscape") > 0;
      },
      90));
  const float ranFor = engine::Time::time() - alarmAt;
  EXPECT_GT(ranFor, 30.0f) << "time enough to take it down on the way";
  EXPECT_LT(ranFor, 45.0f);
  EXPECT_LT(DistanceXZ(target.transform().position(), escape), 1.1f);
  ASSERT_TRUE(crossed);
  EXPECT_GT(atGate.z, 30.8f) << "between the gate posts";
  EXPECT_LT(atGate.z, 37.2f) << "between the gate posts";
  EXPECT_EQ(Seen("onLevelCompleted false"), 1);
  EXPECT_EQ(Seen("increaseEnvironmenLevel"), 0);
  EXPECT_EQ(Stored("environmentLevel", -1), 2);
  EXPECT_FALSE(target.isDeath);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RaidLayoutsTest, TheVillagesBomberChargesToTheFootOfThePostAndHisBlastKillsTheMarksman) {
  StartRaid(3, 3);
  std::vector<farshot::Enemy_SuicideBomber*> bombers = All<farshot::Enemy_SuicideBomber>();
  ASSERT_EQ(bombers.size(), 1u);
  farshot::Enemy_SuicideBomber& bomber = *bombers[0];
  const Vec3 point = Point("Enemies/BomberPoint");
  const Vec3 start = bomber.transform().position();
  EXPECT_LT(point.z, start.z - 50.0f) << "down the street to the post";
  const int enemies = Enemy::enemyCount;
  const float startedAt = engine::Time::time();
  // The marksman can aim at most 30 degrees down: the bomber is in reach until about z = -10.
  float inReachUntil = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (inReachUntil < 0 && bomber.transform().position().z < -10.0f) inReachUntil = engine::Time::time();
        return DistanceXZ(bomber.transform().position(), point) < 1.26f;
      },
      30));
  const float arrivedAt = engine::Time::time();
  EXPECT_GT(inReachUntil - startedAt, 6.0f) << "time enough to stop him";
  EXPECT_LT(inReachUntil - startedAt, 12.0f) << "but he must be stopped in time";
  EXPECT_FALSE(bomber.isDeath);
  ASSERT_TRUE(RunUntil([&] { return bomber.isDeath; }, 5));
  EXPECT_NEAR(engine::Time::time() - arrivedAt, farshot::Enemy_SuicideBomber::kDanceSeconds, 0.1f);
  EXPECT_EQ(Enemy::enemyCount, enemies - 1);
  for (Enemy* g : Guards()) EXPECT_FALSE(g->isDeath) << g->name() << " stood in the blast";
  EXPECT_GE(Seen("onPlayerGetDamage"), 10) << "the blast reaches the marksman on the post";
  EXPECT_EQ(Seen("onPlayerDeath"), 1);
  EXPECT_GE(Seen("onLevelCompleted false"), 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A patrolling guard walks wherever he goes between his pauses, his first leg included (before his first
// pause the animator shows its default state), in every layout.
TEST_F(RaidLayoutsTest, PatrollingGuardsWalkFromTheirFirstLeg) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    StartRaid(n, n);
    std::vector<Enemy*> patrolling;
    for (Enemy* g : Guards())
      if (g->Patrol) patrolling.push_back(g);
    ASSERT_FALSE(patrolling.empty());
    std::vector<Vec3> last;
    std::vector<int> moving(patrolling.size(), 0);
    for (Enemy* g : patrolling) last.push_back(g->transform().position());
    for (int f = 0; f < 240; ++f) {
      Frames(1);
      for (size_t i = 0; i < patrolling.size(); ++i) {
        const Vec3 p = patrolling[i]->transform().position();
        const bool walking = DistanceXZ(p, last[i]) > 0.3f / 60;  // faster than 0.3 m/s
        last[i] = p;
        if (!walking || patrolling[i]->checkOut) continue;  // pausing: the agent's own braking slides on
        ++moving[i];
        const engine::Animator* a = patrolling[i]->gameObject().GetComponent<engine::Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->currentStateName(), "WalkIdle") << patrolling[i]->gameObject().name() << " at frame " << f;
      }
    }
    for (size_t i = 0; i < patrolling.size(); ++i)
      EXPECT_GT(moving[i], 30) << patrolling[i]->gameObject().name() << " walks within his first 4 s";
    TearDown();
    SetUp();
  }
}
