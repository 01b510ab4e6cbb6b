#include "FlowFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/flow/Games.h"

using farshot::EventManager;
using farshot::GameManager;
using farshot::SceneIndex;

namespace {
constexpr int Raid = 2, Train = 3, Roof = 4;

// A temporary data folder for a store that lives on disk.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "farshot-flow-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path = made;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

TEST_F(FlowTest, AFreshInstallStartsInTheRaidByWayOfTheTransitionScene) {
  engine::SceneManager::LoadSceneAsync(0);
  engine::Engine::Get().Step(1.0 / 60.0);  // the intro is in; the sequencer was created
  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_TRUE(GameManager::instance()->gameObject().survivesSceneLoad());
  EXPECT_EQ(GameManager::currentGameScene(), SceneIndex::Intro);
  EXPECT_EQ(EventManager::increaseLevel.count(), 1u);

  RunTransition();
  EXPECT_EQ(loads, (std::vector<int>{1, Raid}));
  EXPECT_EQ(GameManager::currentGameScene(), SceneIndex::Game_Main_Raid);
  EXPECT_EQ(Stored("last_scene", -1), Raid);
  EXPECT_EQ(GameManager::currentLevel(), 1);
  EXPECT_EQ(GameManager::environmentLevel(), 1);
  EXPECT_EQ(GameManager::Level_Loop_ID(), 0);
  EXPECT_EQ(Sequencer().sceneİndex, 0);
  // The sequencer outlived both loads, and is still the only one.
  std::vector<GameManager*> all;
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    if (auto* gm = o.GetComponent<GameManager>()) all.push_back(gm);
  });
  EXPECT_EQ(all.size(), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FlowTest, WinningEveryLevelWalksTheRotationTable) {
  StartApplication();
  ASSERT_EQ(loads, (std::vector<int>{0, 1, Raid}));
  struct Level {
    int scene;            // the scene this level is played in
    int loopAfter;        // "Level_Loop_ID" once the next scene is chosen
    int sceneIndexAfter;  // sceneİndex once the next scene is chosen
  };
  const Level table[] = {
      {Raid, 0, 1}, {Raid, 0, 2}, {Roof, 0, 3}, {Train, 1, 0},  // list 0, then the switch to list 1
      {Raid, 1, 1}, {Roof, 1, 2}, {Raid, 1, 3}, {Train, 1, 0},  // list 1; the last list is kept
      {Raid, 1, 1}, {Roof, 1, 2}, {Raid, 1, 3}, {Train, 1, 0},  // and repeated
      {Raid, 1, 1},
  };
  for (size_t i = 0; i + 1 < std::size(table); ++i) {
    const int level = static_cast<int>(i) + 1;
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(static_cast<int>(GameManager::currentGameScene()), table[i].scene);
    EXPECT_EQ(GameManager::currentLevel(), level);
    WinAndGoOn();
    EXPECT_EQ(GameManager::Level_Loop_ID(), table[i].loopAfter);
    EXPECT_EQ(Sequencer().sceneİndex, table[i].sceneIndexAfter);
    RunTransition();
    EXPECT_EQ(loads, (std::vector<int>{1, table[i + 1].scene}));  // always through the transition scene
    EXPECT_EQ(Stored("last_scene", -1), table[i + 1].scene);
    EXPECT_EQ(GameManager::currentLevel(), level + 1);
  }
}

TEST_F(FlowTest, EachNewPlaySceneFindsTheCountersAndPursesAtZeroAndThePublicEventsEmpty) {
  StartApplication();
  WinAndGoOn();
  RunTransition();
  EventManager::Fire_onReloadLevel();  // a retry too
  RunTransition();
  ASSERT_EQ(ScenePeek::seen.size(), 3u);
  for (const auto& s : ScenePeek::seen) {
    SCOPED_TRACE("scene " + std::to_string(s.scene));
    EXPECT_EQ(s.enemyCount, 0);
    EXPECT_EQ(s.levelWallet, 0);
    EXPECT_EQ(s.headshotWallet, 0);
    EXPECT_EQ(s.aimHandlers, 0u);        // the last scene's bus emptied it
    EXPECT_EQ(s.sequencerHandlers, 5u);  // the private events kept the sequencer's handlers
  }
}

TEST_F(FlowTest, ARetryReloadsTheSameSceneAndChangesNothingStored) {
  StartApplication();
  WinAndGoOn();
  RunTransition();
  WinAndGoOn();
  RunTransition();
  ASSERT_EQ(GameManager::currentGameScene(), SceneIndex::Game_Roof);
  const int level = GameManager::currentLevel(), loop = GameManager::Level_Loop_ID();
  const int index = Sequencer().sceneİndex;

  for (int retry = 0; retry < 2; ++retry) {
    EventManager::Fire_onReloadLevel();
    RunTransition();
    EXPECT_EQ(loads, (std::vector<int>{1, Roof}));
    EXPECT_EQ(GameManager::currentLevel(), level);
    EXPECT_EQ(GameManager::Level_Loop_ID(), loop);
    EXPECT_EQ(Stored("last_scene", -1), Roof);
    EXPECT_EQ(Sequencer().sceneİndex, index);
  }
  WinAndGoOn();  // the rotation goes on as if no retry had happened
  RunTransition();
  EXPECT_EQ(loads, (std::vector<int>{1, Train}));
}

TEST_F(FlowTest, ARestartInTheMiddleOfAListStartsThePositionCounterAgain) {
  struct Case {
    int storedScene, storedLoop;
    std::vector<int> scenes;  // the first scene of the run, then one per won level
    std::vector<int> loops;   // "Level_Loop_ID" after each won level
  };
  const Case cases[] = {
      // Roof in list 0: list 0 position 1 next (a raid), then the roof again, the train, then list 1.
      {Roof, 0, {Roof, Raid, Roof, Train, Raid}, {0, 0, 0, 1}},
      // Roof in list 1: list 1 position 1 next, which is the roof again.
      {Roof, 1, {Roof, Roof, Raid, Train, Raid}, {1, 1, 1, 1}},
      // Train in list 0 ends the list at once.
      {Train, 0, {Train, Raid, Roof, Raid}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored scene " + std::to_string(c.storedScene) + " in list " + std::to_string(c.storedLoop));
    engine::Prefs::Close();
    engine::Prefs::SetInt("last_scene", c.storedScene);
    engine::Prefs::SetInt("Level_Loop_ID", c.storedLoop);
    engine::Prefs::SetInt("currentLevel", 7);
    Boot(engine::Resources::ContentDir());
    StartApplication();
    EXPECT_EQ(loads, (std::vector<int>{0, 1, c.scenes[0]}));
    for (size_t i = 1; i < c.scenes.size(); ++i) {
      WinAndGoOn();
      RunTransition();
      EXPECT_EQ(loads, (std::vector<int>{1, c.scenes[i]})) << "won level " << i;
      EXPECT_EQ(GameManager::Level_Loop_ID(), c.loops[i - 1]) << "won level " << i;
    }
  }
}

TEST_F(FlowTest, AStoredLastSceneThatIsNoPlaySceneStartsInTheRaid) {
  for (int stored : {0, 1, 5, 99, -1, -7}) {
    SCOPED_TRACE("last_scene " + std::to_string(stored));
    engine::Prefs::Close();
    engine::Prefs::SetInt("last_scene", stored);
    Boot(engine::Resources::ContentDir());
    StartApplication();
    EXPECT_EQ(loads, (std::vector<int>{0, 1, Raid}));  // the intro is never loaded again
    EXPECT_EQ(Stored("last_scene", -1), Raid);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(FlowTest, KillingTheApplicationResumesInTheSceneLoadedLast) {
  TempFolder data;
  ASSERT_TRUE(engine::Prefs::Open(data.path));
  StartApplication();
  WinAndGoOn();
  RunTransition();
  WinAndGoOn();
  RunTransition();
  ASSERT_EQ(GameManager::currentGameScene(), SceneIndex::Game_Roof);
  EventManager::Fire_increaseLevel();  // won, but left before the next button
  EventManager::Fire_increaseEnvironmenLevel();

  // Gone without a word: no quit hooks, only what the store already holds.
  StopEngine();
  engine::Prefs::Close();
  ASSERT_TRUE(engine::Prefs::Open(data.path));
  Boot(engine::Resources::ContentDir());
  StartApplication();
  EXPECT_EQ(loads, (std::vector<int>{0, 1, Roof}));  // the won level is played again...
  EXPECT_EQ(GameManager::currentLevel(), 4);         // ...under the number the win already advanced
  EXPECT_EQ(GameManager::environmentLevel(), 2);
  EXPECT_EQ(Sequencer().sceneİndex, 0);
  StopEngine();
  engine::Prefs::Close();
}

TEST_F(FlowTest, LoadLevelJumpsToAScene) {
  StartApplication();
  EventManager::Fire_loadLevel(SceneIndex::Game_Train);
  RunTransition();
  EXPECT_EQ(loads, (std::vector<int>{1, Train}));
  EXPECT_EQ(Stored("last_scene", -1), Train);

  // A jump in the middle of a transition replaces it.
  WinAndGoOn();
  engine::Engine::Get().Step(1.0 / 60.0);
  EventManager::Fire_loadLevel(SceneIndex::Game_Roof);
  RunTransition();
  EXPECT_EQ(GameManager::currentGameScene(), SceneIndex::Game_Roof);
  EXPECT_EQ(Stored("last_scene", -1), Roof);
  EXPECT_EQ(engine::Engine::Get().runningRoutineCount(), 0u);
}

TEST_F(FlowTest, APositionCounterAheadOfTheListMovesOnInsteadOfReadingPastItsEnd) {
  StartApplication();
  for (int i = 0; i < 3; ++i) {  // raid, raid, roof won: the train is next, at position 3
    WinAndGoOn();
    RunTransition();
  }
  ASSERT_EQ(GameManager::currentGameScene(), SceneIndex::Game_Train);
  ASSERT_EQ(Sequencer().sceneİndex, 3);
  EventManager::Fire_loadLevel(SceneIndex::Game_Main_Raid);  // a jump back to a raid
  RunTransition();
  WinAndGoOn();  // the raid stands at position 0, but the counter is already at the end
  EXPECT_EQ(Sequencer().sceneİndex, 0);
  EXPECT_EQ(GameManager::Level_Loop_ID(), 1);
  RunTransition();
  EXPECT_EQ(loads, (std::vector<int>{1, Raid}));
}

TEST_F(FlowTest, LoadingTheIntroAgainMakesNoSecondSequencer) {
  StartApplication();
  GameManager* first = GameManager::instance();
  EventManager::Fire_loadLevel(SceneIndex::Intro);
  engine::Engine::Get().StepFrames(8);
  ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 0);
  EXPECT_EQ(GameManager::instance(), first);
  int count = 0;
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) { count += o.GetComponent<GameManager>() ? 1 : 0; });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(EventManager::onNextLevel.count(), 1u);
  EventManager::Fire_loadLevel(SceneIndex::Game_Roof);
  RunTransition();
  EXPECT_EQ(loads, (std::vector<int>{1, Roof}));
}

TEST(GamesTest, TheTwoRotationLists) {
  const auto& lists = farshot::Games::sortedList();
  using enum SceneIndex;
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], (std::vector<SceneIndex>{Game_Main_Raid, Game_Main_Raid, Game_Roof, Game_Train}));
  EXPECT_EQ(lists[1], (std::vector<SceneIndex>{Game_Main_Raid, Game_Roof, Game_Main_Raid, Game_Train}));
  EXPECT_EQ(&lists, &farshot::Games::sortedList());  // built once
}
