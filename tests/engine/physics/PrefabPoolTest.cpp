// Pooled prefab instances: handed out again at the new place with a fresh body, kept when released,
// destroyed when they never came from a pool.
#include "PhysicsSceneFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/PoolWarmer.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Registry.h"

namespace physics_test {
namespace {

class PrefabPoolTest : public SceneFixture {
 protected:
  // Each call returns a new Prefab. Pools are looked up by the prefab's pointer, so two shots have
  // separate pools although their contents and names are the same.
  std::shared_ptr<Prefab> Shot() {
    auto p = std::make_shared<Prefab>();
    p->root = Json::parse(R"({"name": "Shot", "components": [
        {"type": "Rigidbody", "mass": 1, "useGravity": true}, {"type": "SphereCollider", "radius": 0.1}]})");
    return p;
  }
  // Counts switched-off objects too, which is how instances waiting in a pool show up. It goes by
  // name alone, so shots from different prefabs are counted together.
  static int CountNamed(const std::string& name) {
    int n = 0;
    Engine::Get().ForEachObject([&](GameObject& o) { n += o.name() == name; });
    return n;
  }
};

TEST_F(PrefabPoolTest, AReleasedInstanceComesBackAtTheNewPlaceWithAFreshBody) {
  auto shot = Shot();
  GameObject* first = PrefabPool::Get(shot, {0, 10, 0}, Identity());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(PrefabPool::IsPooled(first));
  Engine::Get().StepFrames(30);  // it falls and gathers speed
  EXPECT_LT(first->GetComponent<Rigidbody>()->velocity().y, -1.0f);
  // Without a delay the release acts at once: the instance is off and counted as free before
  // another frame runs.
  PrefabPool::Release(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(PrefabPool::FreeCount(shot.get()), 1);

  GameObject* again = PrefabPool::Get(shot, {5, 20, 0}, Identity());
  EXPECT_EQ(again, first) << "the kept one, not a new copy";
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(PrefabPool::FreeCount(shot.get()), 0);
  EXPECT_NEAR(glm::length(again->transform().position() - Vec3(5, 20, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(again->GetComponent<Rigidbody>()->velocity()), 0.0f, 1e-5f) << "no speed from its last life";
  Engine::Get().StepFrames(3);  // at least one physics step
  // A body still holding its old pose would pull the transform back towards x = 0 once physics
  // writes to it.
  EXPECT_NEAR(again->transform().position().x, 5.0f, 1e-3f) << "the body was made at the new place";
  EXPECT_LT(again->transform().position().y, 20.0f);

  GameObject* second = PrefabPool::Get(shot, {0, 5, 0}, Identity());
  EXPECT_NE(second, again) << "a pool grows when all its instances are out";
  // InstanceCount covers instances that are out as well as free ones; both are out here.
  EXPECT_EQ(PrefabPool::InstanceCount(shot.get()), 2);
}

TEST_F(PrefabPoolTest, ReleaseWaitsForItsDelayAndDestroysWhatNoPoolMade) {
  auto shot = Shot();
  GameObject* pooled = PrefabPool::Get(shot, {0, 10, 0}, Identity());
  PrefabPool::Release(pooled, 0.5f);
  Engine::Get().StepFrames(20);
  EXPECT_TRUE(pooled->activeSelf()) << "still out before its time";
  // Twenty frames fall short of the 0.5 s delay and forty go past it.
  Engine::Get().StepFrames(20);
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_EQ(PrefabPool::FreeCount(shot.get()), 1);

  // Instantiate bypasses the pool, so Release has nowhere to return this object and destroys it.
  // The Ref turns false once the object is gone, where a raw pointer would dangle.
  Ref<GameObject> plain(Prefab::Instantiate(*shot, Vec3(0, 10, 0), Identity()));
  PrefabPool::Release(plain.get());
  Engine::Get().StepFrames(1);
  EXPECT_FALSE(plain) << "destroyed as usual";
  EXPECT_EQ(CountNamed("Shot"), 1) << "only the pooled one is left";
}

TEST_F(PrefabPoolTest, PrewarmFillsThePoolAndAnUnloadedInstanceIsForgotten) {
  auto shot = Shot();
  PrefabPool::Prewarm(shot, 3);
  EXPECT_EQ(PrefabPool::FreeCount(shot.get()), 3);
  EXPECT_EQ(CountNamed("Shot"), 3);
  // The count is a floor on the pool's total, not a number to add: with 3 held, asking for 2 makes
  // none.
  PrefabPool::Prewarm(shot, 2);
  EXPECT_EQ(PrefabPool::InstanceCount(shot.get()), 3) << "already holds enough";
  GameObject* out = PrefabPool::Get(shot, {0, 1, 0}, Identity());
  GameObject::Destroy(out);  // destroyed while out, as a scene unload does
  Engine::Get().StepFrames(1);
  EXPECT_EQ(PrefabPool::InstanceCount(shot.get()), 2);
  // The pool must have dropped the destroyed instance, or this could hand out a dead pointer.
  GameObject* next = PrefabPool::Get(shot, {0, 1, 0}, Identity());
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->activeSelf());
}

// Makes pools of its own as it wakes: many of them, so that the list of pools has to move.
struct WarmsOthersOnWake : Component {
  // Borrowed, not owned. The component is built from JSON and takes no arguments, so the test
  // passes the list through this static; it must be set before an instance wakes.
  static inline std::vector<std::shared_ptr<Prefab>>* others = nullptr;
  void Awake() override {
    for (auto& p : *others) PrefabPool::Prewarm(p, 1);
  }
};

TEST_F(PrefabPoolTest, AnInstanceThatMakesPoolsAsItWakesIsStillKeptInItsOwn) {
  // The type name has to be registered before the prefab's JSON that uses it is instantiated.
  Registry::Component<WarmsOthersOnWake>("TestWarmsOthersOnWake");
  std::vector<std::shared_ptr<Prefab>> others;
  for (int i = 0; i < 40; ++i) others.push_back(Shot());
  WarmsOthersOnWake::others = &others;
  auto outer = std::make_shared<Prefab>();
  outer->root = Json::parse(R"({"name": "Outer", "components": [{"type": "TestWarmsOthersOnWake"}]})");
  // Waking an instance re-enters Prewarm and adds pools while this call is still filling the outer
  // one. A reference to the outer pool held across the wake would dangle once the list of pools
  // moves.
  PrefabPool::Prewarm(outer, 2);
  EXPECT_EQ(PrefabPool::FreeCount(outer.get()), 2);
  EXPECT_EQ(PrefabPool::InstanceCount(others.back().get()), 1);
  GameObject* got = PrefabPool::Get(outer, {0, 1, 0}, Identity());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "Outer");
  EXPECT_EQ(PrefabPool::InstanceCount(outer.get()), 2) << "a warmed one, not a new copy";
  // The list is a local of this test, so the static is cleared before it goes out of scope.
  WarmsOthersOnWake::others = nullptr;
}

TEST_F(PrefabPoolTest, APoolWarmerFillsItsPoolsAsItsObjectStarts) {
  auto shot = Shot();
  auto other = Shot();
  PrefabPool::Prewarm(other, 4);
  struct Case {
    std::vector<std::shared_ptr<Prefab>> prefabs;
    std::vector<int> counts;
    // Expected instance totals of the two pools, then the number of log entries the case should
    // leave.
    int shots, others, errors;
  };
  // The pools live on from case to case, so the order matters: the shot pool goes 3, 3, 5, 6, 6
  // while the other stays at 4.
  const Case cases[] = {
      {{shot, other}, {3, 2}, 3, 4, 0},  // each count a floor: the other pool already holds 4
      {{shot}, {2}, 3, 4, 0},            // a second level asking for fewer changes nothing
      {{shot}, {5}, 5, 4, 0},            // one asking for more grows the pool
      {{shot, other}, {6}, 6, 4, 1},     // a count missing: the pairs are warmed, the fault reported
      {{other}, {-1}, 6, 4, 1},          // a count below 0 is reported
  };
  for (const Case& c : cases) {
    log.clear();
    const int before = PrefabPool::InstanceCount(shot.get());
    GameObject* level = GameObject::Create("Level");
    // Switched off before the warmer is added, so it cannot start until its prefabs and counts are
    // set.
    level->SetActive(false);
    PoolWarmer* warmer = level->AddComponent<PoolWarmer>();
    warmer->prefabs = c.prefabs;
    warmer->counts = c.counts;
    EXPECT_EQ(PrefabPool::InstanceCount(shot.get()), before) << "nothing made before the object starts";
    level->SetActive(true);
    Engine::Get().StepFrames(1);  // it warms as it starts
    EXPECT_EQ(PrefabPool::InstanceCount(shot.get()), c.shots);
    // Nothing is taken out in this test, so every shot instance must be free.
    EXPECT_EQ(PrefabPool::FreeCount(shot.get()), c.shots) << "warmed instances wait switched off";
    EXPECT_EQ(PrefabPool::InstanceCount(other.get()), c.others);
    EXPECT_EQ(static_cast<int>(log.size()), c.errors);
  }
}

}  // namespace
}  // namespace physics_test
