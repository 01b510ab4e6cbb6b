#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "game/GameTypes.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager.h"
#include "tests/support/EngineTest.h"

// Placed in every play scene of the fixture content. On creation it notes what the new scene finds
// (the counters, the purses, the bus), then leaves the values dirty, as a level being played would, so
// that the next scene shows whether they were reset.
struct ScenePeek : engine::Component {
  struct Seen {
    int scene;
    int enemyCount;
    int levelWallet;
    int headshotWallet;
    size_t aimHandlers;        // a public event: must be empty when a play scene starts
    size_t sequencerHandlers;  // the private events the sequencer listens to
  };
  static inline std::vector<Seen> seen;

  void Awake() override {
    using farshot::EventManager;
    seen.push_back({engine::SceneManager::activeSceneIndex(), farshot::Enemy::enemyCount,
                    farshot::UpgradeManager::Level_Wallet(), farshot::UpgradeManager::Headshot_Wallet(),
                    EventManager::onAim.count(),
                    EventManager::loadLevel.count() + EventManager::increaseLevel.count() +
                        EventManager::increaseEnvironmenLevel.count() + EventManager::onNextLevel.count() +
                        EventManager::onReloadLevel.count()});
    farshot::Enemy::enemyCount = 3;
    farshot::UpgradeManager::Level_Wallet(700);
    farshot::UpgradeManager::Headshot_Wallet(150);
    EventManager::onAim.Add(this, &ScenePeek::onAim);
  }
  void onAim(bool) {}
};

// A fresh engine on the fixed clock with the fixture content (tests/game/flow/data/content) and an empty
// in-memory settings store. Scene loads are recorded in `loads`.
class FlowTest : public test_support::EngineTest {
 protected:
  std::vector<int> loads;
  std::vector<std::string> errors;

  void SetUp() override {
    engine::Prefs::Close();  // a fresh install: an empty store
    Boot(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Log::SetSink(nullptr);
    engine::Prefs::Close();
    // The sequencer removed its handlers with its destruction.
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name;
  }

  // withLayers: draw (offscreen) and play sound (the null driver) as the executable does; the shipped
  // content is run so.
  void Boot(const std::string& contentDir, bool withLayers = false) {
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = contentDir;
    desc.draw = desc.sound = withLayers;
    StartEngine(desc);
    farshot::RegisterGameTypes();
    engine::Registry::Component<ScenePeek>("ScenePeek");
    ASSERT_TRUE(engine::SceneManager::LoadSceneList(contentDir));
    engine::SceneManager::AddLoadListener([this](int index, const std::string&) { loads.push_back(index); });
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    ScenePeek::seen.clear();
    loads.clear();
  }

  // What the application does at start: open the intro, then run until the first play scene is in.
  void StartApplication() {
    engine::SceneManager::LoadSceneAsync(static_cast<int>(farshot::SceneIndex::Intro));
    RunTransition();
  }

  // Steps frames until the sequencer's transition has loaded its scene and stored it (its last step).
  // The play scene's own routines (a mode controller's lead-in) may still run then.
  void RunTransition(int maxFrames = 30) {
    loads.clear();
    for (int i = 0; i < maxFrames; ++i) {
      engine::Engine::Get().Step(1.0 / 60.0);
      if (!loads.empty() && loads.back() != 0 && loads.back() != 1 &&
          Stored(farshot::GameManager::Constants::last_scene, -1) == loads.back())
        return;
    }
    ADD_FAILURE() << "no play scene was loaded within " << maxFrames << " frames";
  }

  // The result screen's part of a won level, then its next button.
  void WinAndGoOn() {
    farshot::EventManager::Fire_increaseLevel();
    farshot::EventManager::Fire_onNextLevel();
  }

  static int Stored(std::string_view key, int def) { return engine::Prefs::GetInt(key, def); }
  static farshot::GameManager& Sequencer() {
    farshot::GameManager* gm = farshot::GameManager::instance();
    EXPECT_NE(gm, nullptr);
    return *gm;
  }
};
