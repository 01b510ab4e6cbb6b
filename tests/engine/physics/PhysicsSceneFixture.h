/*
 * Gives each scene test an engine to step, short builders for common objects and a record of what
 * happened. A test builds its objects, attaches a ContactRecorder where it wants to watch
 * contacts, advances with Frames and then reads the recorder, the transforms or the log. The hooks
 * run inside those frames, so the recorder notes the frame and height at delivery, which are gone
 * by the time the test looks. Warnings and errors gather in the log through a sink that lives as
 * long as the fixture is set up.
 */
#pragma once
// A fresh engine with a PhysicsSystem on the shipped layers, and helpers that build small scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace physics_test {

using namespace engine;

// Records what the physics layer delivers to its object.
struct ContactRecorder : Component {
  // The other object's name is copied, so an entry can still be read after that object is
  // destroyed.
  struct Entry {
    std::string other;
    bool trigger;
    int frame;
    bool inFixedStep;
    float selfY;  // this object's height when the hook ran
  };
  std::vector<Entry> entries;
  // Filled for contacts only. Once a trigger has been recorded, an index here no longer matches
  // the one in entries.
  std::vector<Collision> collisions;
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back(
        {c.gameObject()->name(), false, Time::frameCount(), Time::inFixedTimeStep(), transform().position().y});
    collisions.push_back(c);
  }
  void OnTriggerEnter(Collider& other) override {
    entries.push_back(
        {other.gameObject().name(), true, Time::frameCount(), Time::inFixedTimeStep(), transform().position().y});
  }
  int Count(const std::string& other, bool trigger) const {
    int n = 0;
    for (auto& e : entries) n += e.other == other && e.trigger == trigger;
    return n;
  }
};

class SceneFixture : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    system = PhysicsSystem::Get();
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l != LogLevel::Info) log.emplace_back(m);
    });
  }
  void TearDown() override {
    // The engine goes down first, so its last messages still reach the log. The sink holds this
    // fixture's pointer and must be removed before the fixture dies.
    EngineTest::TearDown();
    Log::SetSink(nullptr);
  }
  void Frames(int n) { Engine::Get().StepFrames(n); }
  // Steps until at least n physics steps have run.
  void PhysicsSteps(int n) { Frames(int(n * Time::fixedDeltaTime() * 60.0f) + 1); }

  GameObject* Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->setLayer(LayerMask::NameToLayer("Ground"));
    // With a height of 1, the centre at -0.5 puts the top surface at y = 0, so a resting ball's
    // centre is at its radius.
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    return g;
  }
  GameObject* Ball(const std::string& name, Vec3 at, float radius = 0.5f) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(at);
    b->AddComponent<SphereCollider>()->setRadius(radius);
    b->AddComponent<Rigidbody>();
    return b;
  }

  PhysicsSystem* system = nullptr;
  std::vector<std::string> log;
};

}  // namespace physics_test
