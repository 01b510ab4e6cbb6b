// The countdown text: shown only when the mode controller says so, "mm:ss", warning ticks from 5.
#include "HudFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/ui/TimerText.h"

using farshot::EventManager;

namespace {

// Whole hours are dropped: 3725 is 1 hour, 2 minutes and 5 seconds and shows as "02:05", and 3600
// wraps to "00:00". A negative duration loses its sign, so -7 shows as "00:07".
TEST(TimerTextFormat, MinutesAndSecondsOfTheDuration) {
  struct Case {
    int seconds;
    const char* shown;
  };
  for (Case c : {Case{0, "00:00"},
                 {5, "00:05"},
                 {65, "01:05"},
                 {599, "09:59"},
                 {3599, "59:59"},
                 {3600, "00:00"},
                 {3725, "02:05"},
                 {-7, "00:07"}}) {
    char buf[16];
    farshot::TimerText::Format(c.seconds, buf, sizeof buf);
    EXPECT_STREQ(buf, c.shown) << c.seconds;
  }
}

TEST_F(HudTest, TheTimerShowsOnlyWhenSwitchedOnWithItsBackground) {
  SpawnHud();
  EXPECT_FALSE(Shown("TimerText"));
  EXPECT_FALSE(Shown("TimerBackground"));
  EventManager::Fire_onTimerTick(30);
  EXPECT_FALSE(Shown("TimerText"));
  EventManager::Fire_onTimerSetActive(true);
  EXPECT_TRUE(Shown("TimerText"));
  EXPECT_TRUE(Shown("TimerBackground"));
  // No tick came after the switch-on, so the 30 sent while the timer was hidden must have been
  // kept.
  EXPECT_EQ(Get<engine::Text>("TimerText")->text, "00:30");
  EventManager::Fire_onTimerSetActive(false);
  EXPECT_FALSE(Shown("TimerText"));
  EXPECT_FALSE(Shown("TimerBackground"));
}

TEST_F(HudTest, WarningTicksBeginAtFiveSecondsLeft) {
  SpawnHud();
  EventManager::Fire_onTimerSetActive(true);
  auto* anim = Get<engine::UIAnimation>("TimerText");
  auto* timer = Get<farshot::TimerText>("TimerText");
  // Three regular ticks (8, 7, 6), then six warning ones (5 down to 0), zero included.
  for (int left = 8; left >= 0; --left) {
    raised.clear();
    EventManager::Fire_onTimerTick(left);
    bool warning = left <= 5;
    EXPECT_EQ(Count("onTimerTickSound"), warning ? 1 : 0) << left;
    // Checked first, since a clip missing from the timer would otherwise match an animation with
    // no clip, null against null.
    ASSERT_NE(anim->currentClip(), nullptr);
    EXPECT_EQ(anim->currentClip(), (warning ? timer->warningTick : timer->regularTick).get()) << left;
  }
  EXPECT_EQ(Get<engine::Text>("TimerText")->text, "00:00");
}

TEST_F(HudTest, ALostLevelHidesTheTimerAndAWonOneLeavesIt) {
  SpawnHud();
  EventManager::Fire_onTimerSetActive(true);
  EventManager::Fire_onLevelCompleted(true);
  EXPECT_TRUE(Shown("TimerText"));
  // The loss is raised second, while the timer is still up; the other way round the won level
  // would have nothing left to leave showing.
  EventManager::Fire_onLevelCompleted(false);
  EXPECT_FALSE(Shown("TimerText"));
}

}  // namespace
