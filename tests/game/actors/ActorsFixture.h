#pragma once
// A fresh engine with the real physics (Bullet, the shipped layer table), the animation pass and the
// game's types, the shipped content, a trace of every bus raise, and small characters built from the
// shipped humanoid figure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BusRecorder.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTypes.h"
#include "game/actors/Agent.h"
#include "game/core/EventManager.h"
#include "tests/support/EngineTest.h"

namespace actors_test {

using namespace engine;
using farshot::Agent;
using farshot::AttackDef;

// An enemy-like character: every hit costs its damage, so a blast (worth every hit point left) kills.
struct Soldier : Agent {
  int deaths = 0;
  std::vector<AttackDef> hits;
  void GetDamage(AttackDef& a) override {
    hits.push_back(a);
    CurrentHP -= a.damage;
    Agent::GetDamage(a);
  }
  void OnDeath() override { ++deaths; }
};

// A player-like character: every hit costs 10 and says so in the record.
struct Shooter : Agent {
  int hitsTaken = 0;
  void Awake() override {
    Agent::Awake();
    SetPlayerRagdoll(false);
  }
  void GetDamage(AttackDef& a) override {
    ++hitsTaken;
    a.damage = 10;
    CurrentHP -= a.damage;
    Agent::GetDamage(a);
  }
};

class ActorsTest : public test_support::EngineTest, public BusRecorder {
 protected:
  void SetUp() override {
    RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = FARSHOT_CONTENT_DIR;
    StartEngine(desc);
    farshot::RegisterGameTypes();
    Registry::Component<Soldier>("TestSoldier").Inherit<Agent>();
    Registry::Component<Shooter>("TestShooter").Inherit<Agent>();
    Random::Seed(7);
    StartRecording();
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    Log::SetSink(nullptr);
  }

  static void Frames(int n) { Engine::Get().StepFrames(n); }

  GameObject* Ground(float size = 200) {
    GameObject* g = GameObject::Create("Ground");
    g->setLayer(LayerMask::NameToLayer("Ground"));
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->setSize({size, 1, size});
    return g;
  }
  // A shipped prefab ("Prefabs/Barrel") or one of tests/game/actors/data ("data:soldier") at a pose.
  GameObject* Spawn(const std::string& path, Vec3 at, Vec3 euler = Vec3(0)) {
    std::shared_ptr<Prefab> p;
    if (path.rfind("data:", 0) == 0) {
      Json j;
      std::string error;
      EXPECT_TRUE(Resources::ReadJson(
          std::string(FARSHOT_CONTENT_DIR "/../tests/game/actors/data/") + path.substr(5) + ".json", j, error))
          << error;
      p = std::make_shared<Prefab>();
      p->root = j["root"];
    } else {
      p = Resources::Load<Prefab>(path);
    }
    EXPECT_TRUE(p) << path;
    if (!p) return nullptr;
    return Prefab::Instantiate(*p, at, Euler(euler));
  }
  Soldier* SpawnSoldier(Vec3 at, Vec3 euler = Vec3(0)) {
    GameObject* o = Spawn("data:soldier", at, euler);
    return o ? o->GetComponent<Soldier>() : nullptr;
  }
  Shooter* SpawnShooter(Vec3 at, Vec3 euler = Vec3(0)) {
    GameObject* o = Spawn("data:shooter", at, euler);
    return o ? o->GetComponent<Shooter>() : nullptr;
  }
  static Transform* Bone(Agent* a, const char* name) { return a->transform().FindDeep(name); }
};

}  // namespace actors_test
