#pragma once
// The shipped publisher kit (Prefabs/Kit/LumeKit) on a fresh engine with the UI and input systems and
// the simulated mediation SDK, settings in memory; taps go through the input queue and the UI's
// pointer events like a finger's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/services/kit/AdsManager.h"
#include "game/services/kit/BaseManager.h"
#include "game/services/kit/GdprManager.h"
#include "game/services/kit/LumeManager.h"
#include "tests/support/EngineTest.h"

namespace kit_test {

using namespace engine;
using Lumera::GameUtils::AdsManager;
using Lumera::GameUtils::LumeManager;

class KitTest : public test_support::EngineTest {
 protected:
  SimulatedMediationSdk* sdk = nullptr;
  std::vector<std::string> trace;
  std::vector<std::string> warnings;
  LumeManager* kit = nullptr;
  AdsManager* ads = nullptr;

  static inline KitTest* s_current = nullptr;
  std::string buildKey_;  // the key the build supplies, put back after each test

  void SetUp() override {
    Prefs::Close();
    s_current = this;
    AdsManager::SetTrace([](const char* f, const char* s) { s_current->trace.push_back(std::string(f) + " " + s); });
    Log::SetSink([](LogLevel level, std::string_view msg) {
      if (level != LogLevel::Info) s_current->warnings.emplace_back(msg);
    });
    buildKey_ = AdsManager::SDK_KEY;
    AdsManager::SDK_KEY = std::string(86, 'k');
  }
  void TearDown() override {
    StopEngine();
    AdsManager::SetTrace(nullptr);
    AdsManager::SDK_KEY = buildKey_;
    Log::SetSink(nullptr);
    Prefs::Close();
    s_current = nullptr;
  }
  // Starts over between the cases of a table: a clean engine, an empty settings store.
  void Restart() {
    TearDown();
    SetUp();
  }

  // A clean engine with the SDK's settings (the shipped file, then `overrides`) and the kit, initialised
  // and with its first adverts loaded.
  // `beforeKit` runs on the clean engine before the kit is made (a test's own configuration).
  void MakeKit(std::vector<std::string> overrides = {}, bool waitForLoads = true,
               const std::function<void()>& beforeKit = nullptr) {
    SimulatedSdkSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(std::string(FARSHOT_CONTENT_DIR) + "/Ads/simulated_sdk.json", error)) << error;
    for (const std::string& o : overrides) ASSERT_TRUE(s.Apply(o, error)) << error;
    RuntimeDesc d = test_support::TestEngineDesc();
    d.contentDir = FARSHOT_CONTENT_DIR;
    d.ads = s;
    StartEngine(d);
    Screen::SetSize(540, 960);
    farshot::RegisterGameTypes();
    sdk = runtime().ads();
    if (beforeKit) beforeKit();
    auto prefab = Resources::Load<Prefab>("Prefabs/Kit/LumeKit");
    ASSERT_TRUE(prefab);
    GameObject* root = Prefab::Instantiate(*prefab);
    ASSERT_TRUE(root);
    kit = root->GetComponent<LumeManager>();
    ASSERT_TRUE(kit);
    ads = kit->adsManager.get();
    ASSERT_TRUE(ads);
    if (waitForLoads) Seconds(s.initLatency + s.loadLatency + 0.1f);
  }
  void Frames(int n) { Engine::Get().StepFrames(n); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A finger's tap on an object found by name (deep) under `root`; false when it is not on screen.
  bool Tap(GameObject* root, const char* name) {
    if (!root) return false;
    Transform* t = root->transform().FindDeep(name);
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    Vec2 c = UILayout::ScreenBounds(t->gameObject()).center();
    InputSystem::QueuePress(c.x, c.y);
    InputSystem::QueueRelease(c.x, c.y);
    Frames(1);
    return true;
  }
  GameObject* AdView(AdFormat f) {
    HouseAdView* v = sdk->view(f);
    return v ? v->root() : nullptr;
  }
  bool Traced(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }
};

}  // namespace kit_test
