/*
 * Drives the state machine without a figure, by setting bools and advancing time by hand. Advance
 * moves the playing states on, completes a fade, and looks for a transition to take; the tests
 * then read the current state, the next state, the blend and the target time. During a fade the
 * current state is still the one being left. The states and fade times come from Soldier.json, so
 * the numbers here depend on that file.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimatorStateMachine.h"
#include "tests/support/AllocationCounter.h"

using engine::AnimatorController;
using engine::AnimatorStateMachine;

namespace {

const std::string kData = FARSHOT_TEST_DATA_DIR;

// Every test gets its own machine, reset to the default state. The controller is const and holds
// no playback state, so sharing it is harmless.
class StateMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    controller = AnimatorController::LoadShared(kData + "/Soldier.json", error);
    ASSERT_TRUE(controller) << error;
    m.Reset(controller);
  }
  std::string Current() const { return m.currentStateData() ? m.currentStateData()->name : "-"; }
  std::string Next() const { return m.nextState() >= 0 ? controller->states[m.nextState()].name : "-"; }
  // The small margin stops rounding in t from adding one step too many: 0.3 s at 0.02 s should be
  // 15 steps.
  void Run(float seconds, float step = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) m.Advance(step);
  }

  std::shared_ptr<const AnimatorController> controller;
  AnimatorStateMachine m;
};

}  // namespace

TEST_F(StateMachine, StartsInTheDefaultStateWithDefaultBools) {
  EXPECT_EQ(Current(), "Stand");
  EXPECT_FALSE(m.inTransition());
  EXPECT_TRUE(m.GetBool("Calm"));
  EXPECT_FALSE(m.GetBool("Run"));
  EXPECT_FALSE(m.GetBool("Fly"));
  // The return value tells whether the controller has the parameter; an unknown one is not
  // created.
  EXPECT_FALSE(m.SetBool("Fly", true));  // unknown: ignored
  EXPECT_FALSE(m.GetBool("Fly"));
}

TEST_F(StateMachine, ABoolCrossFadesIntoAStateAndBack) {
  m.SetBool("Run", true);
  // The step that takes a transition only starts the fade, so the blend is still 0 after it. The
  // next 0.1 s brings it to half of the 0.2 s fade.
  m.Advance(0.02f);
  EXPECT_TRUE(m.inTransition());
  EXPECT_EQ(Current(), "Stand");  // still leaving it
  EXPECT_EQ(Next(), "Sprint");
  EXPECT_FLOAT_EQ(m.blend(), 0.0f);
  m.Advance(0.1f);
  EXPECT_NEAR(m.blend(), 0.5f, 1e-5f);
  EXPECT_NEAR(m.targetTime(), 0.2f, 1e-5f);  // the entered state plays at its speed 2 while fading in
  m.Advance(0.1f);
  EXPECT_FALSE(m.inTransition());
  EXPECT_EQ(Current(), "Sprint");

  Run(1.0f);
  EXPECT_EQ(Current(), "Sprint");  // stays while the bool holds
  m.SetBool("Run", false);
  Run(0.3f);
  EXPECT_EQ(Current(), "Stand");
}

TEST_F(StateMachine, AnyStateTransitionNeedsAllConditionsAndNeverReentersItself) {
  m.SetBool("Hit", true);
  m.Advance(0.02f);
  EXPECT_EQ(Current(), "Stand");  // "Calm" still true
  // The transition needs "Hit" true and "Calm" false; this second change completes the pair.
  m.SetBool("Calm", false);
  m.Advance(0.02f);
  EXPECT_EQ(Current(), "Flinch");  // a 0 duration jumps
  EXPECT_FALSE(m.inTransition());
  m.Advance(0.2f);
  // Outside a fade, the target time is that of the current state. Entering Flinch again on this
  // step would have set it back to 0.
  EXPECT_NEAR(m.targetTime(), 0.2f, 1e-5f);  // not restarted though "Hit" still holds
  EXPECT_EQ(Current(), "Flinch");
}

TEST_F(StateMachine, ExitTimeLeavesAfterOnePass) {
  m.Play("Flinch");
  m.Advance(0.3f);
  EXPECT_EQ(Current(), "Flinch");
  m.Advance(0.11f);  // past its 0.4 s length
  EXPECT_TRUE(m.inTransition());
  EXPECT_EQ(Next(), "Stand");
}

TEST_F(StateMachine, PlayJumpsByNameAndEndsAFade) {
  m.SetBool("Run", true);
  m.Advance(0.05f);
  ASSERT_TRUE(m.inTransition());
  EXPECT_TRUE(m.Play("Flinch", 0.5f));
  EXPECT_FALSE(m.inTransition());
  EXPECT_EQ(Current(), "Flinch");
  // The second argument of Play is a fraction of the clip: 0.5 of Flinch's 0.4 s is 0.2 s.
  EXPECT_NEAR(m.targetTime(), 0.2f, 1e-6f);
  EXPECT_FALSE(m.Play("Nowhere"));
  EXPECT_EQ(Current(), "Flinch");
}

TEST_F(StateMachine, AZeroNegativeOrBrokenStepFreezesEverything) {
  m.SetBool("Run", true);
  // NaN fails every ordered comparison, so a check for step <= 0 alone would let it through and
  // spoil the state time for good.
  for (float step : {0.0f, -0.1f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    m.Advance(step);
  EXPECT_EQ(Current(), "Stand");
  EXPECT_FALSE(m.inTransition());
  EXPECT_FLOAT_EQ(m.targetTime(), 0.0f);
}

TEST_F(StateMachine, ATransitionDuringAFadeFadesFromASnapshot) {
  m.SetBool("Run", true);
  m.Advance(0.05f);
  ASSERT_TRUE(m.inTransition());
  // A plain fade blends two playing states and needs no stored pose.
  EXPECT_FALSE(m.snapshotWanted());
  m.SetBool("Run", false);  // Sprint -> Stand while still fading in
  m.Advance(0.05f);
  EXPECT_TRUE(m.inTransition());
  EXPECT_TRUE(m.fadesFromSnapshot());
  // The request lasts for one step, so the owner must capture the pose right after this Advance;
  // the next one clears it.
  EXPECT_TRUE(m.snapshotWanted());
  EXPECT_EQ(Next(), "Stand");
  m.Advance(0.01f);
  EXPECT_FALSE(m.snapshotWanted());
  Run(0.3f);
  EXPECT_FALSE(m.inTransition());
  EXPECT_EQ(Current(), "Stand");
}

TEST_F(StateMachine, AdvancingDoesNotAllocate) {
  test_support::AllocationScope scope;
  for (int i = 0; i < 200; ++i) {
    // The bool flips every 20 steps, or 0.4 s, long enough for a 0.2 s fade to start and finish
    // while counting.
    m.SetBool("Run", (i / 20) % 2 == 0);
    m.Advance(0.02f);
  }
  EXPECT_EQ(scope.count(), 0u);
}
