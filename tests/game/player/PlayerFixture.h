#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/economy/WeaponData.h"
#include "tests/support/EngineTest.h"

// A fresh engine on the fixed 1/60 s clock with the shipped content, physics and animation, an empty
// in-memory settings store, a trace of every bus raise ("name payload") and the errors logged. Afterwards
// no handler may be left on any event.
class PlayerTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;
  std::vector<std::string> errors;

  void SetUp() override {
    engine::Prefs::Close();
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = FARSHOT_CONTENT_DIR;
    StartEngine(desc);
    farshot::RegisterGameTypes();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    engine::Log::SetSink(nullptr);
    engine::Prefs::Close();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
  }

  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  // Steps frames until the condition holds (true) or maxFrames have passed (false).
  template <class F>
  bool FramesUntil(F&& done, int maxFrames, int* taken = nullptr) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) {
        if (taken) *taken = i;
        return true;
      }
      Frames(1);
    }
    return done();
  }

  static engine::GameObject* Spawn(const std::string& prefab, engine::Vec3 at = engine::Vec3(0.0f),
                                   engine::Quat rot = engine::Identity()) {
    auto p = engine::Resources::Load<engine::Prefab>(prefab);
    EXPECT_TRUE(p) << prefab;
    return p ? engine::Prefab::Instantiate(*p, at, rot) : nullptr;
  }

  size_t Count(std::string_view entry) const {
    size_t n = 0;
    for (const auto& r : raised) n += r == entry;
    return n;
  }
  // Index of the first raise of the entry at or after `from`, or -1.
  long IndexOf(std::string_view entry, size_t from = 0) const {
    for (size_t i = from; i < raised.size(); ++i)
      if (raised[i] == entry) return static_cast<long>(i);
    return -1;
  }
};

// Owns routines started for a test.
struct RoutineHost : engine::Component {};
