#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/IDamagable.h"
#include "tests/support/EngineTest.h"

// A fresh engine per test, a trace that records every raise as "name payload", and no handler left
// behind on any event afterwards (private events are checked, not just emptied).
class BusTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;

  void SetUp() override {
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
};

// Something that takes damage, for records that name a target.
struct DummyTarget : engine::Component, farshot::IDamagable {
  float setDamage = 10;
  void GetDamage(farshot::AttackDef& a) override { a.damage = setDamage; }
  bool IsFlesh() override { return true; }
};
