#pragma once
// A fresh engine with the navigation layer joined, and a small level built in code: 20 x 20 m of
// ground (top at y = 0) and a 2 x 2 x 2 m box on the "Obstacle" layer at the origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/RegisterNavTypes.h"
#include "tests/support/EngineTest.h"

class NavSceneTest : public test_support::EngineTest {
 protected:
  static constexpr int kObstacleLayer = 8;
  static constexpr int kGroundLayer = 9;
  static constexpr int kDecorLayer = 10;

  void SetUp() override {
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.physicsLayers.emplace();  // only "Default": the level names its own layers
    StartEngine(desc);
    engine::LayerNames::Set(kObstacleLayer, "Obstacle");
    engine::LayerNames::Set(kGroundLayer, "Ground");
    engine::LayerNames::Set(kDecorLayer, "Decor");
    engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) {
      if (l != engine::LogLevel::Info) logged.emplace_back(m);
    });
  }
  void TearDown() override {
    engine::Log::SetSink(nullptr);
    EngineTest::TearDown();
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  engine::GameObject* Box(const std::string& name, engine::Vec3 center, engine::Vec3 size, int layer,
                          engine::Transform* parent) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->setLayer(layer);
    obj->transform().SetPosition(center);
    obj->AddComponent<engine::NavMeshSource>()->size = size;
    return obj;
  }
  // The level; its surface builds on its first frame.
  engine::NavMeshSurface* MakeLevel(const std::string& layoutId = "test/arena") {
    engine::GameObject* level = engine::GameObject::Create("Level");
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    surface->layoutId = layoutId;
    surface->obstacleLayers = engine::LayerMask::GetMask({"Obstacle"});
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, kGroundLayer, &level->transform());
    Box("Crate", {0, 1, 0}, {2, 2, 2}, kObstacleLayer, &level->transform());
    return surface;
  }
  engine::NavMeshAgent* MakeAgent(const std::string& name, engine::Vec3 at) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    obj->transform().SetPosition(at);
    return obj->AddComponent<engine::NavMeshAgent>();
  }

  std::vector<std::string> logged;  // warnings and errors
};
