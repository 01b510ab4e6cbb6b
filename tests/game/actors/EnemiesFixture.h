#pragma once
// The enemies' world: a fresh engine with the real physics (Bullet), navigation (Recast, Detour and its
// crowd), animation and the game's types, the shipped content and prefabs, a flat floor with its
// navigation mesh, a player figure to shoot at, and a trace of every bus raise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BusRecorder.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/actors/Agent.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/core/Tags.h"
#include "game/economy/UpgradeManager.h"
#include "game/player/Player_Soldier.h"
#include "tests/support/EngineTest.h"

namespace enemies_test {

using namespace engine;
using farshot::Agent;
using farshot::AttackDef;
using farshot::Enemy;
using farshot::EventManager;

// The player's figure as enemies see it: solid colliders, every hit counted and worth nothing. Like the
// player's shooter it publishes its post and head bone for the enemies.
struct TestPlayer : Agent {
  int hitsTaken = 0;
  void Awake() override {
    Agent::Awake();
    SetPlayerRagdoll(false);
    farshot::Player_Soldier::headerT = Ref<Transform>(mAnimator->GetBoneTransform(HumanBone::Head));
    farshot::Player_Soldier::Pos = transform().position();
  }
  void GetDamage(AttackDef& a) override {
    ++hitsTaken;
    Agent::GetDamage(a);
  }
};

class EnemiesTest : public test_support::EngineTest, public BusRecorder {
 protected:
  void SetUp() override {
    Prefs::Close();
    RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = FARSHOT_CONTENT_DIR;
    StartEngine(desc);
    farshot::RegisterGameTypes();
    Registry::Component<TestPlayer>("EnemiesTestPlayer").Inherit<Agent>();
    Random::Seed(12345);
    StartRecording();
  }
  void TearDown() override {
    EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    for (const auto& e : EventManager::Events())
      EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    Log::SetSink(nullptr);
    Prefs::Close();
  }

  static void Frames(int n) { Engine::Get().StepFrames(n); }
  // Steps frames until the condition holds; false after maxSeconds of game time.
  template <class Fn>
  static bool RunUntil(Fn&& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds * 60.0f) + 1;
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Engine::Get().Step(1.0 / 60.0);
    }
    return done();
  }

  // A flat floor (top at y = 0) with its navigation mesh, built at once.
  void Floor(float size = 80) {
    GameObject* g = GameObject::Create("Floor");
    g->setLayer(LayerMask::NameToLayer("Ground"));
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->setSize({size, 1, size});
    NavMeshSurface* s = g->AddComponent<NavMeshSurface>();
    ASSERT_TRUE(s->BuildNavMesh()) << s->lastError();
  }
  // The player's figure, standing at `at` facing +Z.
  TestPlayer* Player(Vec3 at = {0, 0, -20}) {
    Json j;
    std::string error;
    EXPECT_TRUE(Resources::ReadJson(std::string(FARSHOT_TEST_DATA_DIR) + "/enemies_player.json", j, error)) << error;
    Prefab p;
    p.root = j["root"];
    GameObject* o = Prefab::Instantiate(p, at, Identity());
    return o ? o->GetComponent<TestPlayer>() : nullptr;
  }

  struct SpawnDesc {
    std::string prefab = "Prefabs/Enemy";
    Vec3 at{0, 0, 0};
    std::vector<Vec3> route;  // waypoint positions
    bool patrol = false;
    bool hasEscape = false;
    Vec3 escape{0, 0, 0};
  };
  // A shipped prefab with a route (and an escape point) of its own. The designer fields are set before
  // the character wakes, as the data loader does: it is built under a switched-off holder.
  template <class T = Enemy>
  T* Spawn(const SpawnDesc& s) {
    GameObject* holder = GameObject::Create("Holder_" + std::to_string(holders_++));
    holder->SetActive(false);
    auto prefab = Resources::Load<Prefab>(s.prefab);
    EXPECT_TRUE(prefab) << s.prefab;
    if (!prefab) return nullptr;
    GameObject* o = Prefab::Instantiate(*prefab, s.at, Identity(), &holder->transform());
    T* e = o ? o->GetComponent<T>() : nullptr;
    EXPECT_TRUE(e) << s.prefab;
    if (!e) return nullptr;
    if constexpr (std::is_base_of_v<Enemy, T>) {
      for (size_t i = 0; i < s.route.size(); ++i) {
        GameObject* wp = GameObject::Create(o->name() + "_WP" + std::to_string(i));
        wp->transform().SetPosition(s.route[i]);
        e->waypoints.emplace_back(&wp->transform());
      }
      e->Patrol = s.patrol;
    }
    if (s.hasEscape) {
      GameObject* point = GameObject::Create(o->name() + "_Point");
      point->transform().SetPosition(s.escape);
      if constexpr (std::is_base_of_v<Enemy, T>)
        e->escapeT = Ref<Transform>(&point->transform());
      else
        e->aimT = Ref<Transform>(&point->transform());
    }
    holder->SetActive(true);
    return e;
  }

  // A hit as the player's shot delivers it: on the head, or on another part of the body.
  static void Shoot(Agent* a, bool head) {
    AttackDef hit;
    hit.damage = 10;
    hit.aimInfo.target = farshot::DamagableRef(a);
    Collider* c = a->head();
    if (!head)
      for (const auto& r : a->ragdollColliders())
        if (r.get() && !r->CompareTag(farshot::Tags::Head)) c = r.get();
    hit.aimInfo.collider = Ref<Collider>(c);
    a->GetDamage(hit);
  }

  static float SqrDistanceXZ(Vec3 a, Vec3 b) { return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z); }

  int holders_ = 0;
};

}  // namespace enemies_test
