/*
 * Checks the roof controller, whose level is a race between a 20-second timer and the last kill.
 * The tests step 60 frames per second of game time and compare the recorded events with the frame
 * they came in. Timer and lead-in both count from the first frame, which is why tests note that
 * frame number and measure from it. A kill only starts a half-second wait before the win, so a
 * timer that ends during the wait gets its loss in first.
 */
#include "ModeFixture.h"
#include "game/flow/GameManager_Roof.h"
#include "game/player/Bullet.h"

using farshot::EventManager;
using farshot::GameManager_Roof;

class RoofTest : public ModeTest {
 protected:
  GameManager_Roof* roof = nullptr;
  void SetUp() override {
    ModeTest::SetUp();
    roof = Make<GameManager_Roof>("GameManager");
  }
  // Plays on until aiming is enabled (0.9 s after the first frame) and forgets what came before.
  void ToPlay() {
    // The timer is already running here: 54 of the 60 frames of its first second are used up, and
    // playerTime is still 20.
    Frames(1 + 54);
    raised.clear();
    frames.clear();
  }
};

TEST_F(RoofTest, TheFirstFrameShowsTwentyFiveThenTwentyAndAimingComesAfterPointNineSeconds) {
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onSniperCamera 0.25", "onTimerTick 25", "onTimerSetActive true",
                                              "onTimerSetActive true", "onTimerTick 20"}));
  const int first = FrameOf("onSniperCamera 0.25");
  EXPECT_EQ(FrameOf("onTimerTick 20"), first);
  // Exactly 60 frames, so that the first tick down to 19 falls on the last of them.
  Frames(60);
  EXPECT_EQ(FrameOf("onGameStart"), first + 12);
  EXPECT_EQ(FrameOf("onTargetActive true"), first + 54);
  EXPECT_EQ(FrameOf("onActionText SAVE THE PRISIONER"), first + 54);
  EXPECT_EQ(FrameOf("onTimerTick 19"), first + 60) << "the timer counts from the first frame";
  // Aiming and the action text share a frame, so frame numbers cannot tell which came first.
  // Picking the three events out of the record, without the timer events, shows their order.
  std::vector<std::string> order;
  for (const auto& r : raised)
    if (r == "onGameStart" || r == "onTargetActive true" || r.rfind("onActionText", 0) == 0) order.push_back(r);
  EXPECT_EQ(order, (std::vector<std::string>{"onGameStart", "onTargetActive true", "onActionText SAVE THE PRISIONER"}));
}

TEST_F(RoofTest, EveryShotFreesThePrisonerThenAlarmsTheEnemiesHitOrMiss) {
  ToPlay();
  EventManager::Fire_onPlayerShoot(false);
  EventManager::Fire_onPlayerShoot(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"onPlayerShoot false", "onPrisonerEscape", "onEnemyTrigger",
                                              "onPlayerShoot true", "onPrisonerEscape", "onEnemyTrigger"}));
}

TEST_F(RoofTest, DoingNothingLosesWhenTheTimerRunsOut) {
  Frames(1);
  const int first = engine::Time::frameCount();
  Frames(20 * 60);
  ASSERT_EQ(FrameOf("onTimerEnd"), first + 1200);
  const auto end = std::find(raised.begin(), raised.end(), "onTimerEnd");
  ASSERT_NE(end, raised.end());
  // Comparing everything from the timer's end onwards also proves that nothing else was raised
  // after the loss.
  EXPECT_EQ(std::vector<std::string>(end, raised.end()),
            (std::vector<std::string>{"onTimerEnd", "onLevelCompleted false", "onTimerSetActive false"}));
  // Two more seconds show that the loss is not repeated and that no win follows it.
  Frames(120);
  EXPECT_EQ(Count("onLevelCompleted false"), 1u);
  EXPECT_EQ(Count("onLevelCompleted true"), 0u);
}

TEST_F(RoofTest, TheLastKillWinsHalfASecondLaterUnlessTheTimerRunsOutFirst) {
  struct Case {
    const char* name;
    int killFrame;  // frames after the first, when the last enemy dies
    // In the order they are raised. A loss does not cancel a win that is already waiting, so the
    // first case expects both.
    std::vector<std::string> results;
    int timerLeft;  // playerTime when it all settled
  };
  // The timer reaches 0 at frame 1200 after the first.
  const std::vector<Case> cases = {
      {"0.3 s before the end", 1200 - 18, {"onLevelCompleted false", "onLevelCompleted true"}, 0},
      {"0.6 s before the end", 1200 - 36, {"onLevelCompleted true"}, 1},
      {"early", 300, {"onLevelCompleted true"}, 15},
  };
  // The win comes 30 frames after the kill. A kill at 1182 wins at 1212, after the timer's loss at
  // 1200. A kill at 1164 wins at 1194, when 19 full seconds are gone and 1 is left. A kill at 300
  // wins at 330, after 5 ticks, leaving 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine();  // a clean engine per case; the game's types stay registered
    raised.clear();
    frames.clear();
    roof = Make<GameManager_Roof>("GameManager");
    Frames(1);
    const int first = engine::Time::frameCount();
    Frames(c.killFrame);
    EventManager::Fire_onEnemyCount(0);
    EXPECT_EQ(Count("onLevelCompleted true"), 0u) << "not within the kill";
    Frames(29);
    EXPECT_EQ(Count("onLevelCompleted true"), 0u);
    Frames(1);
    EXPECT_EQ(FrameOf("onLevelCompleted true"), first + c.killFrame + 30);
    Frames(120);
    EXPECT_EQ(Only("onLevelCompleted"), c.results);
    EXPECT_EQ(roof->playerTime, c.timerLeft) << "the timer stopped with the first result";
    EXPECT_FALSE(roof->playerTimerCR.running());
  }
}

TEST_F(RoofTest, TheTimerStandsStillDuringTheHeadshotSequence) {
  ToPlay();
  EventManager::Fire_onHeadshotBulletTimeBegin(nullptr, farshot::AimInfo{});
  // Ten seconds pass without a tick. The 54 frames counted before the sequence are kept, so 6 more
  // complete the second.
  Frames(600);
  EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_EQ(roof->playerTime, 20);
  Frames(6);
  EXPECT_EQ(roof->playerTime, 19);
}

TEST_F(RoofTest, AGoneControllerHearsNothing) {
  // One frame starts the timer and the lead-in, so the destruction has running routines to end.
  Frames(1);
  engine::Engine::Get().DestroyImmediate(&roof->gameObject());
  for (const char* name : {"onPlayerShoot", "onEnemyCount", "onLevelCompleted", "onPlayerDeath", "doSlowMotion",
                           "onHeadshotBulletTimeBegin", "onHeadshotBulletTimeEnd"})
    EXPECT_EQ(EventManager::HandlerCount(name), 0u) << name;
  raised.clear();
  EventManager::Fire_onPlayerShoot(true);
  EventManager::Fire_onEnemyCount(0);
  // Longer than the whole 20-second timer, so a surviving timer, lead-in or delayed win would show
  // up in the record.
  Frames(60 * 21);
  EXPECT_EQ(raised, (std::vector<std::string>{"onPlayerShoot true", "onEnemyCount 0"}));
}
