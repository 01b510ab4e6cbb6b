/*
 * Checks how a play scene gets its ground and sky. A stored counter is turned into a layout
 * number, the spawner loads that layout through a cache and places it, and the LevelGround inside
 * it sets the scene's sky and ambient light. The cache outlasts a scene but not the engine, so
 * tests change scenes to use it again and start a new engine to begin without it. Failures are
 * checked through the captured log as well as by what was placed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGround.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using farshot::EnvSpawner;
using farshot::LevelGround;

// Fixture content with three small layouts (Layout_1..3), two skies (Clear, Dusk) and two grounds to
// place by hand; the log is captured.
class LevelContentTest : public test_support::EngineTest {
 protected:
  // Holds every message that is not an error, whatever its level.
  std::vector<std::string> infos;
  std::vector<std::string> errors;

  // The base SetUp is not called; UseContent starts the engine instead, with this fixture's
  // content folder.
  void SetUp() override {
    engine::Prefs::Close();
    UseContent(std::string(FARSHOT_TEST_DATA_DIR) + "/levels");
    farshot::RegisterGameTypes();
    engine::Random::Seed(7);
    // The sink writes into this fixture's members, so TearDown has to remove it before the fixture
    // is destroyed.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      (level == engine::LogLevel::Error ? errors : infos).emplace_back(m);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Removed only after the engine is down, so messages from its shutdown still have a place to
    // go.
    engine::Log::SetSink(nullptr);
    engine::Prefs::Close();
  }
  // A clean engine on this content (the game's layout and sky caches go with the old one).
  void UseContent(const std::string& dir) {
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = dir;
    StartEngine(desc);
  }

  // One play scene's worth: a new scene (the old one's objects go), then a spawner at this counter.
  EnvSpawner* Spawn(int environmentLevel) {
    // The old objects must go first: a ground still in the scene would make the new spawner place
    // nothing.
    engine::Engine::Get().UnloadSceneObjects();
    // Stored before the component is added, because the spawner has already chosen and placed its
    // layout when AddComponent returns.
    engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, environmentLevel);
    return engine::GameObject::Create("EnvSpawner")->AddComponent<EnvSpawner>();
  }
  // Returns null, with the failure recorded, when the prefab cannot be loaded.
  static engine::GameObject* PlaceGround(const char* prefab) {
    auto p = engine::Resources::Load<engine::Prefab>(prefab);
    EXPECT_NE(p, nullptr);
    return p ? engine::Prefab::Instantiate(*p) : nullptr;
  }
};

TEST_F(LevelContentTest, TheCounterPicksLayoutsOneTwoThreeOneOne) {
  // Indexed by the counter itself, so entry 0 is only a filler. The pattern repeats every four: 1,
  // 2 and 3 give their own number, 4 gives layout 1, and 5 starts over with 1.
  const int want[] = {0, 1, 2, 3, 1, 1, 2, 3, 1, 1};
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE("environmentLevel " + std::to_string(n));
    // Cleared each round, so the comparison below also proves that the spawner logs exactly one
    // line.
    infos.clear();
    EnvSpawner* spawner = Spawn(n);
    EXPECT_EQ(spawner->levelID, want[n]);
    ASSERT_NE(spawner->placedLayout(), nullptr);
    EXPECT_EQ(spawner->placedLayout()->name(), "Layout_" + std::to_string(want[n]));
    EXPECT_EQ(infos, std::vector<std::string>{"levelID " + std::to_string(want[n])});
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LevelContentTest, AFreshInstallPlacesLayoutOne) {
  // Does by hand what Spawn does, but without storing a counter, so the spawner meets a store that
  // lacks the key.
  engine::Engine::Get().UnloadSceneObjects();
  auto* spawner = engine::GameObject::Create("EnvSpawner")->AddComponent<EnvSpawner>();
  EXPECT_EQ(spawner->levelID, 1);
  EXPECT_NE(engine::GameObject::Find("Layout_1"), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(EnvSpawner::layoutCache(), nullptr);
  // The cache is indexed by layout number, so layout 1 sits in slot 1.
  ASSERT_NE((*EnvSpawner::layoutCache())[1], nullptr);
  EXPECT_EQ((*EnvSpawner::layoutCache())[1]->path, "Levels/Level_1");
}

TEST_F(LevelContentTest, DamagedCountersGiveLayoutOne) {
  // In C++ the remainder of a negative number is zero or negative (-7 % 4 is -3), so these values
  // must be caught and not used as a layout number.
  for (int n : {0, -1, -4, -7}) EXPECT_EQ(EnvSpawner::LayoutFor(n), 1) << n;
  // 102 is 25 rounds of four with 2 left over, hence layout 2.
  EXPECT_EQ(EnvSpawner::LayoutFor(102), 2);
}

TEST_F(LevelContentTest, ASecondLevelWithTheSameLayoutUsesTheCacheWithoutLoadingAgain) {
  // A copy of the content, so that the layout file can be taken away after the first level.
  fs::path dir = fs::temp_directory_path() / ("farshot-levels-" + std::to_string(::getpid()));
  // Clears away a folder left by an earlier run with the same process id, since the copy would
  // fail on files that already exist.
  fs::remove_all(dir);
  fs::copy(std::string(FARSHOT_TEST_DATA_DIR) + "/levels", dir, fs::copy_options::recursive);
  UseContent(dir.string());
  EXPECT_EQ(EnvSpawner::layoutCache(), nullptr) << "made on first use";
  Spawn(1);
  fs::remove(dir / "Resources/Levels/Level_1.json");
  engine::Resources::ClearCache();  // nothing left to load from, not even the loader's own cache
  // Counter 5 picks layout 1 again. With both the file and the loader's copy gone, only the
  // spawner's own cache can supply it.
  EnvSpawner* again = Spawn(5);
  EXPECT_EQ(again->levelID, 1);
  ASSERT_NE(again->placedLayout(), nullptr);
  EXPECT_EQ(again->placedLayout()->name(), "Layout_1");
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Without the cache the missing layout is reported and nothing is placed.
  EnvSpawner::ClearLayoutCache();
  // Counter 4 also leads to layout 1, now with no source left for it.
  EnvSpawner* lost = Spawn(4);
  EXPECT_EQ(lost->placedLayout(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Layout_1"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Levels/Level_1"), std::string::npos) << errors[0];
  // The level line is logged even when the layout then fails to load.
  EXPECT_EQ(infos.back(), "levelID 1");
  fs::remove_all(dir);
}

TEST_F(LevelContentTest, TheLayoutIsPlacedAtTheOriginUnrotatedAndUnscaled) {
  EnvSpawner* spawner = Spawn(2);  // its file puts the root elsewhere, turned and doubled
  engine::GameObject* layout = spawner->placedLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->transform().position(), engine::Vec3(0.0f));
  EXPECT_EQ(layout->transform().localScale(), engine::Vec3(1.0f));
  const engine::Quat q = layout->transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute value of w is compared; 1
  // means unrotated.
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
  EXPECT_EQ(layout->transform().parent(), nullptr);
}

TEST_F(LevelContentTest, ASceneThatBringsItsOwnGroundFirstSpawnsNothing) {
  engine::Engine::Get().UnloadSceneObjects();
  PlaceGround("Grounds/FixedSky");
  // Cleared after the ground is placed, so that whatever is logged from here on comes from the
  // spawner.
  infos.clear();
  auto* spawner = engine::GameObject::Create("EnvSpawner")->AddComponent<EnvSpawner>();
  // 0 means that no layout was chosen.
  EXPECT_EQ(spawner->levelID, 0);
  EXPECT_EQ(spawner->placedLayout(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Layout_1"), nullptr);
  EXPECT_TRUE(infos.empty()) << "no level line when nothing is chosen";
  // The spawner stopped before it touched the cache, which is made on first use.
  EXPECT_EQ(EnvSpawner::layoutCache(), nullptr);
  // The next scene's spawner is not fooled by the ground that went with the last scene.
  EnvSpawner* next = Spawn(1);
  // The current ground must be the one inside the new layout, not the one unloaded with the scene
  // before.
  EXPECT_EQ(LevelGround::Instance(),
            engine::GameObject::Find("Layout_1")->transform().Find("Ground")->gameObject().GetComponent<LevelGround>());
  EXPECT_NE(next->placedLayout(), nullptr);
}

TEST_F(LevelContentTest, AGroundWithItsOwnSkyMakesItTheScenesSkyWithItsAmbientLight) {
  PlaceGround("Grounds/FixedSky");
  auto dusk = engine::Resources::Load<engine::Skybox>("Levels/Skyboxes/Dusk");
  ASSERT_NE(dusk, nullptr);
  EXPECT_EQ(engine::RenderSettings::sky().get(), dusk.get());
  // Builds the expected environment from the same sky, its colours first and then the ambient
  // light derived from them, and compares the scene's with it.
  engine::Environment want;
  dusk->ApplyTo(want);
  want.AmbientFromSky(dusk->ambientStrength);
  const engine::Environment& env = engine::RenderSettings::environment();
  EXPECT_EQ(env.skyTop, want.skyTop);
  EXPECT_EQ(env.ambientSky, want.ambientSky);
  EXPECT_EQ(env.ambientGround, want.ambientGround);
  // Guards against a match between two environments that both kept the default ambient light.
  EXPECT_NE(env.ambientSky, engine::Environment{}.ambientSky);
  // Both skies of the folder are loaded, although this ground brings its own.
  EXPECT_TRUE(LevelGround::skyBoxes().size() == 2u);
}

TEST_F(LevelContentTest, AGroundWithoutASkyDrawsOneOfTheFolderAtRandom) {
  std::vector<std::string> drawn;
  // With two equally likely skies, 16 draws would miss one of them only about once in 32768 runs,
  // and the seed from SetUp makes the outcome repeatable.
  for (int i = 0; i < 16; ++i) {
    engine::GameObject* g = PlaceGround("Grounds/DrawnSky");
    auto* ground = g->GetComponent<LevelGround>();
    ASSERT_NE(ground->skyBox, nullptr);
    EXPECT_EQ(engine::RenderSettings::sky().get(), ground->skyBox.get());
    drawn.push_back(ground->skyBox->name);
    // Destroyed at once, so that the next round does not start with this ground still in the
    // scene.
    engine::Engine::Get().DestroyImmediate(g);
  }
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Clear"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Dusk"), drawn.end());
  // The same seed draws the same skies.
  engine::Random::Seed(7);
  std::vector<std::string> again;
  for (int i = 0; i < 16; ++i) {
    engine::GameObject* g = PlaceGround("Grounds/DrawnSky");
    again.push_back(g->GetComponent<LevelGround>()->skyBox->name);
    engine::Engine::Get().DestroyImmediate(g);
  }
  EXPECT_EQ(again, drawn);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LevelContentTest, AnEmptySkyFolderIsReportedAndTheSkyStays) {
  // Replaces the engine that SetUp started; the log sink stays in place and catches the error
  // expected below.
  UseContent(std::string(FARSHOT_TEST_DATA_DIR) + "/nosky");
  EnvSpawner* spawner = Spawn(1);
  // The missing skies do not keep the layout from being placed.
  ASSERT_NE(spawner->placedLayout(), nullptr);
  EXPECT_EQ(engine::RenderSettings::sky(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Levels/Skyboxes"), std::string::npos) << errors[0];
  EXPECT_NE(LevelGround::Instance(), nullptr);
}

TEST_F(LevelContentTest, ALayoutThatIsNotAPrefabIsReportedAndNothingIsPlaced) {
  UseContent(std::string(FARSHOT_TEST_DATA_DIR) + "/nosky");
  EnvSpawner* spawner = Spawn(2);
  // The number is kept although the placing fails, so levelID alone does not tell whether a layout
  // is there.
  EXPECT_EQ(spawner->levelID, 2);
  EXPECT_EQ(spawner->placedLayout(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name both the file and the type that was expected.
  EXPECT_NE(errors[0].find("Level_2.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Prefab"), std::string::npos) << errors[0];
}
