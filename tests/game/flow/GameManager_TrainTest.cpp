/*
 * Checks the train controller, where a single shot decides: if it leaves an enemy alive the level
 * is lost at once. The tests set the shared enemy count by hand instead of creating enemies, then
 * raise the shot or the kill on the bus and compare what follows. The last death frees the
 * prisoner immediately, but the payment and the win wait two seconds, or 120 frames. That wait is
 * not broken off by a loss.
 */
#include "ModeFixture.h"
#include "game/actors/Enemy.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager_Train.h"

using farshot::Enemy;
using farshot::EventManager;
using farshot::GameManager_Train;
using farshot::UpgradeManager;

class TrainTest : public ModeTest {
 protected:
  GameManager_Train* train = nullptr;
  void SetUp() override {
    ModeTest::SetUp();
    Enemy::enemyCount = 0;
    train = Make<GameManager_Train>("GameManager");
  }
  // The count is static and outlives the engine, so a value left by one test would reach whichever
  // runs next in the same process.
  void TearDown() override {
    Enemy::enemyCount = 0;
    ModeTest::TearDown();
  }
  // Plays on until aiming is enabled (0.8 s after the first frame) and forgets what came before.
  void ToPlay() {
    Frames(1 + 48);
    raised.clear();
    frames.clear();
  }
};

TEST_F(TrainTest, TheFirstFrameAsksForTheSniperViewAndAimingComesAfterPointEightSeconds) {
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onSniperCamera 0.3"}));
  const int first = FrameOf("onSniperCamera 0.3");
  // Well past the last step at frame 48, so the comparison also shows that the lead-in raises
  // nothing more.
  Frames(60 * 3);
  EXPECT_EQ(raised, (std::vector<std::string>{"onSniperCamera 0.3", "onGameStart", "onTargetActive true",
                                              "onActionText SAVE THE PRISIONER"}));
  EXPECT_EQ(FrameOf("onGameStart"), first + 30);
  EXPECT_EQ(FrameOf("onTargetActive true"), first + 48);
  EXPECT_EQ(FrameOf("onActionText SAVE THE PRISIONER"), first + 48);
}

TEST_F(TrainTest, AShotThatLeavesAnEnemyAliveLosesAtOnceAndOneThatLeavesNoneDoesNot) {
  // The second case hits its target and still loses, so the number left alive decides, not the
  // hit. All cases share one controller, and the third loses again although the second already
  // did.
  struct Case {
    int enemiesAfterTheShot;
    bool onTarget;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, true, {"onPlayerShoot true", "onEnemyTrigger"}},
      {1, true, {"onPlayerShoot true", "onEnemyTrigger", "onLevelCompleted false", "onTimerSetActive false"}},
      {2, false, {"onPlayerShoot false", "onEnemyTrigger", "onLevelCompleted false", "onTimerSetActive false"}},
  };
  ToPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemiesAfterTheShot);
    raised.clear();
    // Must be set before the shot, because the controller reads it and raises the result before
    // Fire returns.
    Enemy::enemyCount = c.enemiesAfterTheShot;
    EventManager::Fire_onPlayerShoot(c.onTarget);
    EXPECT_EQ(raised, c.expected);
  }
}

TEST_F(TrainTest, TheLastDeathFreesThePrisonerAtOnceAndTwoSecondsLaterPaysThreeHundredAndWins) {
  ToPlay();
  // A purse that is not empty shows that the reward is added to it: 200 + 300 = 500.
  UpgradeManager::Level_Wallet(200);
  EventManager::Fire_onEnemyCount(1);
  EXPECT_EQ(raised, std::vector<std::string>{"onEnemyCount 1"});
  EventManager::Fire_onEnemyCount(0);
  EXPECT_EQ(raised, (std::vector<std::string>{"onEnemyCount 1", "onEnemyCount 0", "onPrisonerEscape"}));
  const int kill = engine::Time::frameCount();
  // One frame short of the two seconds, so neither the money nor the win may be there yet.
  Frames(119);
  EXPECT_EQ(UpgradeManager::Level_Wallet(), 200);
  EXPECT_EQ(Count("onLevelCompleted true"), 0u);
  Frames(1);
  EXPECT_EQ(UpgradeManager::Level_Wallet(), 500);
  EXPECT_EQ(FrameOf("onLevelCompleted true"), kill + 120);
  EXPECT_EQ(Only("onTimer"), std::vector<std::string>{"onTimerSetActive false"}) << "no timer in a train level";
}

TEST_F(TrainTest, ALossDuringTheWaitStillPaysAndIsFollowedByTheSuccess) {
  ToPlay();
  EventManager::Fire_onEnemyCount(0);
  // The death falls halfway through the wait. The other 60 frames complete the 120, and the reward
  // and the win arrive as they would without the loss.
  Frames(60);
  EventManager::Fire_onPlayerDeath();
  EXPECT_EQ(Only("onLevelCompleted"), std::vector<std::string>{"onLevelCompleted false"});
  Frames(60);
  EXPECT_EQ(Only("onLevelCompleted"), (std::vector<std::string>{"onLevelCompleted false", "onLevelCompleted true"}));
  EXPECT_EQ(UpgradeManager::Level_Wallet(), 300);
}

TEST_F(TrainTest, AGoneControllerHearsNothing) {
  Frames(1);
  engine::Engine::Get().DestroyImmediate(&train->gameObject());
  for (const char* name : {"onPlayerShoot", "onEnemyCount", "onLevelCompleted", "onPlayerDeath", "doSlowMotion",
                           "onHeadshotBulletTimeBegin", "onHeadshotBulletTimeEnd"})
    EXPECT_EQ(EventManager::HandlerCount(name), 0u) << name;
  raised.clear();
  // With two enemies alive, a controller that still listened would answer the shot with a loss.
  Enemy::enemyCount = 2;
  EventManager::Fire_onPlayerShoot(false);
  EventManager::Fire_onEnemyCount(0);
  // Three seconds cover both the rest of the lead-in and the two-second wait for the win.
  Frames(180);
  EXPECT_EQ(raised, (std::vector<std::string>{"onPlayerShoot false", "onEnemyCount 0"}));
}
