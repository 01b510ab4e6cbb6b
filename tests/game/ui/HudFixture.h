/*
 * Drives the HUD through the bus as the game does: a test calls SpawnHud, raises events, steps
 * frames and reads the widgets back. SetUp prepares the engine, the trace, the log sink and the
 * camera but not the canvas, so a subclass can add its own objects before the HUD appears. The
 * path lookups start from hud and dereference it, so SpawnHud has to come first. TearDown stops
 * the engine and then fails the test for every bus event that still has a handler.
 */
#pragma once
// The shipped HUD canvas on a fresh engine at 540 x 960, with the UI system, an in-memory settings
// store, a trace of every bus raise and a camera at the origin looking along +Z. Widgets are found
// by their path under the canvas; time moves in frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"
#include "game/actors/Agent.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "tests/support/EngineTest.h"

class HudTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;  // "name payload" of every bus raise
  std::vector<std::string> problems;
  engine::GameObject* hud = nullptr;
  engine::GameObject* cameraObj = nullptr;

  void SetUp() override {
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = FARSHOT_CONTENT_DIR;
    StartEngine(desc);
    engine::Prefs::Close();
    engine::Screen::SetSize(540, 960);
    farshot::RegisterGameTypes();
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
    engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) {
      if (l != engine::LogLevel::Info) problems.emplace_back(m);
    });
    cameraObj = engine::GameObject::Create("Main Camera");
    cameraObj->setTag("MainCamera");
    cameraObj->AddComponent<engine::Camera>()->fieldOfView = 60;
  }
  void TearDown() override {
    // The trace and the log sink both capture this fixture, so they are removed before it is
    // destroyed. The sink goes last, so warnings logged while the engine stops still reach
    // problems.
    farshot::EventManager::SetTrace(nullptr);
    StopEngine();
    engine::Prefs::Close();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    engine::Log::SetSink(nullptr);
  }

  // The shipped canvas, created and given its first frame.
  void SpawnHud() {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/HUDCanvas");
    // A fatal assertion leaves only this helper: the calling test carries on, with hud still null.
    ASSERT_TRUE(prefab);
    hud = engine::Prefab::Instantiate(*prefab);
    ASSERT_NE(hud, nullptr);
    Frames(1);
  }
  static void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  // Rounds to the nearest whole frame: 0.35 s is 21 frames, 0.25 s is 15.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  engine::GameObject* At(const char* path) const {
    engine::Transform* t = hud->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  T* Get(const char* path) const {
    engine::GameObject* o = At(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  std::string TextAt(const char* path) const {
    engine::GameObject* o = At(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text>";
  }
  bool Shown(const char* path) const {
    engine::GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  // Compares the whole trace line, payload included: "onAim false" is counted, but a bare "onAim"
  // would not match it.
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& r : raised) n += r == event;
    return n;
  }
};
