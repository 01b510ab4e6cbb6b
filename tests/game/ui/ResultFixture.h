#pragma once
// The shipped result canvas on a fresh engine: a 540 x 960 screen with the UI and input systems, the bus
// object, an in-memory settings store, a recording vibrator and a trace of every bus raise. Taps go in
// where the device's touches do (InputSystem), so the buttons are pressed as a player presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/Taptic.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WeaponData.h"
#include "game/input/CanvasRatio.h"
#include "game/ui/LevelCompletePanel.h"
#include "tests/support/EngineTest.h"

class ResultTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;  // "name payload" of every bus raise
  std::shared_ptr<engine::RecordingVibrator> vibrator;
  engine::GameObject* canvas = nullptr;
  farshot::LevelCompletePanel* panel = nullptr;
  farshot::UpgradeManager* shop = nullptr;

  // The engine the tests run on; the pictures' fixture asks for drawing.
  virtual engine::RuntimeDesc Desc() {
    engine::RuntimeDesc d = test_support::TestEngineDesc();
    d.contentDir = FARSHOT_CONTENT_DIR;
    return d;
  }
  void SetUp() override {
    StartEngine(Desc());
    engine::Prefs::Close();  // an in-memory store: a fresh install
    engine::Screen::SetSize(540, 960);
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    farshot::RegisterGameTypes();
    vibrator = std::make_shared<engine::RecordingVibrator>(true, 30);
    engine::Vibrator::Set(vibrator);
    farshot::AndroidTaptic::Forget();
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
    engine::GameObject::Create("EventManager")->AddComponent<farshot::EventManager>();
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    StopEngine();
    engine::Vibrator::Set(nullptr);
    farshot::AndroidTaptic::Forget();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    engine::Prefs::Close();
    farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1;
  }

  // Places the shipped result canvas, as a play scene holds it.
  void LoadCanvas() {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/ResultCanvas");
    ASSERT_TRUE(prefab);
    canvas = engine::Prefab::Instantiate(*prefab);
    panel = canvas->GetComponentInChildren<farshot::LevelCompletePanel>(true);
    shop = canvas->GetComponent<farshot::UpgradeManager>();
    ASSERT_TRUE(panel && shop);
    Frames(1);
  }
  // The next level's scene: the old canvas goes, a new one comes.
  void ReloadCanvas() {
    engine::GameObject::Destroy(canvas);
    Frames(1);
    farshot::EventManager::ClearPublicEvents();
    engine::GameObject::Create("EventManager")->AddComponent<farshot::EventManager>();
    LoadCanvas();
  }

  static void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // A finger down on the middle of a button and up again on the next frame.
  static void Tap(const engine::Button* b) {
    ASSERT_TRUE(b);
    engine::Rect r = b->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    engine::Vec2 c = (r.min + r.max) * 0.5f;
    engine::InputSystem::QueuePress(c.x, c.y);
    Frames(1);
    engine::InputSystem::QueueRelease(c.x, c.y);
    Frames(1);
  }
  static bool Shown(const engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

  int Count(const std::string& line) const { return static_cast<int>(std::count(raised.begin(), raised.end(), line)); }
  int IndexOf(const std::string& line) const {
    auto it = std::find(raised.begin(), raised.end(), line);
    return it == raised.end() ? -1 : static_cast<int>(it - raised.begin());
  }
  int CountPrefix(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(raised.begin(), raised.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }

  // A level that ends now, and its screen played until its button shows.
  void EndLevel(bool won) {
    farshot::EventManager::Fire_onLevelCompleted(won);
    Seconds(3.2f);
  }
};
