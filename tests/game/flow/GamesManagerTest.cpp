/*
 * Drives the base level controller through a countdown, slow-motion ramps, creation and removal,
 * one fixed 1/60 s frame at a time. A test makes a mode, raises events or calls its handlers
 * directly, steps frames, and then compares the recorded trace, the frame numbers and the engine's
 * time scale with exact expectations. The trace and the mode's own time-end note share one list,
 * so its order shows which came first. The time scale and physics step are shared engine state, so
 * what a test sets before or after making a controller matters.
 */
#include <cmath>

#include "ModeFixture.h"
#include "game/flow/GameManager_Raid.h"

using farshot::EventManager;
using farshot::GamesManager;

namespace {
// Counts down to and including zero, so the list holds one entry more than the number:
// Countdown(1) gives "onTimerTick 1" and "onTimerTick 0".
std::vector<std::string> Countdown(int from) {
  std::vector<std::string> ticks;
  for (int t = from; t >= 0; --t) ticks.push_back("onTimerTick " + std::to_string(t));
  return ticks;
}

// Waits on a controller's WaitSeconds and notes the frame it ended in.
struct Waiter : engine::Component {
  GamesManager* mode = nullptr;
  float seconds = 0;
  int endedAt = -1;
  // The frame is noted in the same resumption that ends the wait, so endedAt equals the starting
  // frame when the wait never suspends.
  engine::Routine Run() {
    engine::Routine wait = mode->WaitSeconds(seconds);
    co_await wait;
    endedAt = engine::Time::frameCount();
  }
};
}  // namespace

// ---------------------------------------------------------------- the level timer

TEST_F(ModeTest, TheTimerTicksTwentyOneTimesThenEndsAndCallsTheTimeEnd) {
  PlainMode* mode = MakePlain();
  Frames(1);
  // The first tick, 20, comes inside the starting call itself, so tick n is due at start + (20 -
  // n) * 60: 19 at +60 and 0 at +1200.
  const int start = engine::Time::frameCount();
  mode->SetActiveTimer_Player(true);
  ASSERT_EQ(raised, (std::vector<std::string>{"onTimerSetActive true", "onTimerTick 20"}));
  Frames(59);
  EXPECT_EQ(Only("onTimerTick").size(), 1u) << "a counted second is 60 frames of 1/60 s";
  Frames(1);
  EXPECT_EQ(FrameOf("onTimerTick 19"), start + 60);
  Frames(60 * 19);
  EXPECT_EQ(Only("onTimerTick"), Countdown(20));
  EXPECT_EQ(FrameOf("onTimerTick 0"), start + 1200);
  ASSERT_GE(raised.size(), 2u);
  // The mode's override writes straight into the same list as the trace, so these two last places
  // prove that the event is raised before the virtual call.
  EXPECT_EQ(raised[raised.size() - 2], "onTimerEnd");
  EXPECT_EQ(raised.back(), "onPlayerTimeEnd");
  EXPECT_EQ(FrameOf("onTimerEnd"), start + 1200);
  EXPECT_FALSE(mode->playerTimerCR.running());
  EXPECT_EQ(mode->playerTime, 0);
  Frames(120);
  EXPECT_EQ(Count("onTimerEnd"), 1u);
}

TEST_F(ModeTest, TheTimerStandsStillDuringTheHeadshotSequenceAndRunsSlowerInSlowMotion) {
  PlainMode* mode = MakePlain();
  Frames(1);
  // The sequence reaches the controller through its two subscriptions.
  EXPECT_EQ(EventManager::onHeadshotBulletTimeBegin.count(), 1u);
  EXPECT_EQ(EventManager::onHeadshotBulletTimeEnd.count(), 1u);
  mode->SetActiveTimer_Player(true);
  const int start = engine::Time::frameCount();
  Frames(30);
  // Calls the handler directly, so no begin event is raised and the null and the empty aim info
  // reach this controller alone. The end below goes through the event instead, which also
  // exercises the subscription.
  mode->onHeadshotBulletTimeBegin(nullptr, farshot::AimInfo{});
  Frames(300);
  EXPECT_EQ(Only("onTimerTick"), std::vector<std::string>{"onTimerTick 20"});
  EXPECT_TRUE(mode->IsHeadshotBulletTime);
  EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_FALSE(mode->IsHeadshotBulletTime);
  Frames(30);
  EXPECT_EQ(FrameOf("onTimerTick 19"), start + 360) << "30 frames before the sequence and 30 after";
  // At half speed a counted second takes 120 frames.
  engine::Time::setTimeScale(0.5f);
  // Tick 19 has just come in this frame, so a whole counted second lies ahead: 60 frames at full
  // speed, 120 at half.
  const int slow = engine::Time::frameCount();
  Frames(120);
  EXPECT_EQ(FrameOf("onTimerTick 18"), slow + 120);
}

TEST_F(ModeTest, ALevelEndStopsTheTimerAtOnceAndHidesIt) {
  PlainMode* mode = MakePlain();
  Frames(1);
  mode->SetActiveTimer_Player(true);
  Frames(90);  // ticks 20 and 19, half way to 18
  EventManager::Fire_onLevelCompleted(true);
  EXPECT_EQ(raised.back(), "onTimerSetActive false");
  EventManager::Fire_onLevelCompleted(false);  // a second result changes nothing more
  // 25 seconds is more than the 19 left on the count, so a timer that was still running would have
  // reached its end here.
  Frames(60 * 25);
  EXPECT_EQ(Only("onTimerTick"), (std::vector<std::string>{"onTimerTick 20", "onTimerTick 19"}));
  EXPECT_EQ(Count("onTimerEnd"), 0u);
  EXPECT_EQ(Count("onPlayerTimeEnd"), 0u);
  EXPECT_EQ(mode->playerTime, 19);
  // Started again, the same count goes on where it stood: no second 20 or 19.
  mode->SetActiveTimer_Player(true);
  // Sixty frames reach 18 but not 17, whether or not the half second counted before the stop is
  // kept.
  Frames(60);
  EXPECT_EQ(Only("onTimerTick"), (std::vector<std::string>{"onTimerTick 20", "onTimerTick 19", "onTimerTick 18"}));
}

TEST_F(ModeTest, ALevelEndRaisedByATickHandlerLeavesNoTimerEnd) {
  PlainMode* mode = MakePlain();
  mode->playerTime = 1;
  // The level ends while the timer is still in the middle of raising its tick 0. The stop must
  // take hold when control returns to the timer, or a finished level would also get a timer end.
  EventManager::onTimerTick.Add(this, 1, [](int t) {
    if (t == 0) EventManager::Fire_onLevelCompleted(false);
  });
  Frames(1);
  mode->SetActiveTimer_Player(true);
  Frames(120);
  EXPECT_EQ(Only("onTimerTick"), Countdown(1));
  EXPECT_EQ(Count("onTimerEnd"), 0u);
  EXPECT_EQ(Count("onPlayerTimeEnd"), 0u);
}

TEST_F(ModeTest, HidingTheTimerStopsItAndAStoppedTimerStaysQuiet) {
  PlainMode* mode = MakePlain();
  Frames(1);
  // The event is still raised, as the first entry expected below shows; only the count is
  // untouched.
  mode->SetActiveTimer_Player(false);  // stopping a timer that never ran does nothing
  mode->SetActiveTimer_Player(true);
  mode->SetActiveTimer_Player(false);
  Frames(180);
  EXPECT_EQ(raised, (std::vector<std::string>{"onTimerSetActive false", "onTimerSetActive true", "onTimerTick 20",
                                              "onTimerSetActive false"}));
}

TEST_F(ModeTest, WaitSecondsOfZeroEndsWithoutAFrameAndCountsOnlyOutsideTheSequence) {
  PlainMode* mode = MakePlain();
  Frames(1);
  auto* w = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
  w->mode = mode;
  w->StartCoroutine(w->Run());
  // No frame is stepped between the start and this check: with seconds at 0 the routine runs to
  // its end inside StartCoroutine.
  EXPECT_EQ(w->endedAt, engine::Time::frameCount());

  w->seconds = 0.5f;
  // Clears the first run's result, so that the -1 checked below means this second wait has not
  // ended.
  w->endedAt = -1;
  const int start = engine::Time::frameCount();
  w->StartCoroutine(w->Run());
  Frames(10);
  mode->onHeadshotBulletTimeBegin(nullptr, farshot::AimInfo{});
  Frames(100);
  EXPECT_EQ(w->endedAt, -1) << "still waiting during the sequence";
  mode->onHeadshotBulletTimeEnd();
  Frames(20);
  // Half a second is 30 counted frames: 10 before the sequence and 20 after it. The 100 frames in
  // between pass uncounted, giving 130.
  EXPECT_EQ(w->endedAt, start + 130);
}

// ---------------------------------------------------------------- slow motion

TEST_F(ModeTest, SlowMotionDropsTheTimeAndThePhysicsStepInTheFrameAndRampsBothBackOverRealTime) {
  MakePlain();
  Frames(1);
  EventManager::Fire_doSlowMotion(1.0f);
  // The ramp starts in the frame of the call: 0.09 plus its first step of one frame's real time, and the
  // physics step follows the time scale.
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), (0.09f + 1.0f / 60.0f) * 0.02f, 1e-6f);
  EXPECT_NEAR(engine::Time::timeScale(), 0.09f + 1.0f / 60.0f, 1e-5f);
  const double from = engine::Time::realtimeSinceStartup();
  int frames = 0;
  // The limit of 600 frames turns a ramp that never gets back into a failed check instead of an
  // endless loop.
  while (engine::Time::timeScale() < 1.0f && frames < 600) {
    Frames(1);
    ++frames;
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), engine::Time::timeScale() * 0.02f, 1e-6f);
  }
  const double took = engine::Time::realtimeSinceStartup() - from;
  EXPECT_NEAR(took, 0.91, 1.5 / 60.0) << "back at 1 after " << frames << " frames";
  // Exact equality holds only if the last step is cut off at 1: from 0.09, 55 steps of 1/60 would
  // give about 1.007.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(120);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f) << "the physics step is the normal one again";
}

TEST_F(ModeTest, TheRampTakesItsLengthInRealTimeWhateverTheLength) {
  struct Case {
    float length;
    double seconds;  // about 0.91 x length
  };
  for (Case c : {Case{1.5f, 1.365}, Case{0.5f, 0.455}}) {
    SCOPED_TRACE(c.length);
    // Each length gets a fresh engine, so no controller or ramp of the round before adds to the
    // speed measured here.
    StartEngine();
    GamesManager* mode = MakePlain();
    Frames(1);
    mode->doSlowMotion(c.length);
    EXPECT_FLOAT_EQ(mode->slowdownLenght, c.length);
    const double from = engine::Time::realtimeSinceStartup();
    for (int i = 0; i < 600 && engine::Time::timeScale() < 1.0f; ++i) Frames(1);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - from, c.seconds, 1.5 / 60.0);
  }
}

TEST_F(ModeTest, ASecondSlowMotionDuringARampStartsOverFromTheFactorAndReturnsFaster) {
  MakePlain();
  Frames(1);
  EventManager::Fire_doSlowMotion(1.0f);
  // With the step taken in the call that makes 28 steps: 0.09 + 28/60 is about 0.56.
  Frames(27);  // half way back
  EXPECT_GT(engine::Time::timeScale(), 0.5f);
  EventManager::Fire_doSlowMotion(1.0f);
  // Two ramps now: the new one's first step lands at once, the old one's next frame.
  EXPECT_NEAR(engine::Time::timeScale(), 0.09f + 1.0f / 60.0f, 1e-5f);
  const double from = engine::Time::realtimeSinceStartup();
  for (int i = 0; i < 600 && engine::Time::timeScale() < 1.0f; ++i) Frames(1);
  // Both ramps add their step to the one shared time scale, so it climbs 2/60 a frame and needs
  // half the time, about 0.455 s.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup() - from, 0.91 / 2, 1.5 / 60.0);
}

TEST_F(ModeTest, ARampWritesOverAnotherWriterUntilItIsBackAtOne) {
  MakePlain();
  Frames(1);
  EventManager::Fire_doSlowMotion(1.0f);
  Frames(10);
  engine::Time::setTimeScale(0.0f);  // an advert pause in between
  Frames(1);
  // The ramp adds to whatever scale it finds and keeps no value of its own, so from 0 one step
  // gives 1/60. It moves even at scale 0 because it runs on real time.
  EXPECT_NEAR(engine::Time::timeScale(), 1.0f / 60.0f, 1e-5f);
}

TEST_F(ModeTest, ASlowMotionOfNoLengthEndsAtOnce) {
  // None of these gives a usable step per frame, so the scale must be at 1 when the call returns,
  // with no frame stepped.
  for (float length : {0.0f, -1.0f, std::nanf("")}) {
    SCOPED_TRACE(length);
    StartEngine();
    GamesManager* mode = MakePlain();
    Frames(1);
    mode->doSlowMotion(length);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  }
}

TEST_F(ModeTest, AControllerGoneDuringARampLeavesNormalSpeed) {
  GamesManager* mode = MakePlain();
  Frames(1);
  mode->doSlowMotion(1.5f);
  Frames(5);
  // Six steps of 1/90 have been added to 0.09, about 0.16, so the ramp is well short of its end
  // when its controller goes.
  ASSERT_LT(engine::Time::timeScale(), 0.5f);
  engine::GameObject::Destroy(&mode->gameObject());
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // A controller whose ramps had ended does not touch the scale: another writer keeps its value.
  GamesManager* next = MakePlain();
  Frames(1);
  // Must come after the controller is made, since creation itself puts the scale back to 1.
  engine::Time::setTimeScale(0.0f);
  engine::GameObject::Destroy(&next->gameObject());
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// ---------------------------------------------------------------- creation, death, destruction

TEST_F(ModeTest, CreationSubscribesAndAnnouncesTheControllerAndDestructionRemovesEverything) {
  std::vector<GamesManager*> created;
  // Subscribed before the mode is made, because the announcement comes during AddComponent and a
  // later subscriber would miss it.
  GamesManager::GameCreated.Subscribe(this, 1, [&](GamesManager* m) {
    // Raised at the end of creation: the controller is already listening.
    EXPECT_EQ(EventManager::onLevelCompleted.count(), 1u);
    created.push_back(m);
  });
  PlainMode* mode = MakePlain();
  EXPECT_EQ(created, (std::vector<GamesManager*>{mode}));
  for (const char* name :
       {"onLevelCompleted", "onPlayerDeath", "onHeadshotBulletTimeBegin", "onHeadshotBulletTimeEnd", "doSlowMotion"})
    EXPECT_EQ(EventManager::HandlerCount(name), 1u) << name;
  EXPECT_TRUE(mode->playerTimerCR.valid());
  EXPECT_FALSE(mode->playerTimerCR.running()) << "made on creation, not started";
  // Other tests rest on these starting values: a playerTime of 20 gives the 21 ticks, and a
  // slowdownFactor of 0.09 gives the 0.91 s ramp.
  EXPECT_EQ(mode->gamerTime, 25);
  EXPECT_EQ(mode->playerTime, 20);
  EXPECT_EQ(mode->basePlayerTime, 15);
  EXPECT_FLOAT_EQ(mode->slowdownFactor, 0.09f);
  EXPECT_FLOAT_EQ(mode->slowdownLenght, 0.0f);
  // Removal is immediate, so the handler counts can be checked without stepping a frame first.
  engine::Engine::Get().DestroyImmediate(&mode->gameObject());
  for (const auto& e : EventManager::Events()) EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name;
  // The handler holds a reference to the local list, so it must go before the test returns; the
  // fixture's teardown also expects no GameCreated subscriber.
  GamesManager::GameCreated.Unsubscribe(this, 1);
}

TEST_F(ModeTest, ThePlayersDeathLosesTheLevelInEveryMode) {
  Make<farshot::GameManager_Raid>();
  // The whole chain runs within this call: the death raises the lost level, which in turn hides
  // the timer. No frame is stepped before the check.
  EventManager::Fire_onPlayerDeath();
  EXPECT_EQ(raised, (std::vector<std::string>{"onPlayerDeath", "onLevelCompleted false", "onTimerSetActive false"}));
}

// A scene load cuts off whatever slowed the last level (a headshot's bullet time, a level end's ramp):
// the next play scene's controller starts it at full speed on the normal physics step.
TEST_F(ModeTest, ANewPlaySceneStartsAtFullSpeedOnTheNormalPhysicsStep) {
  for (float left : {0.28f, 0.09f, 0.0f}) {
    SCOPED_TRACE(left);
    engine::Time::setTimeScale(left);
    // Leaves the step scaled as a ramp would, 0.28 * 0.02 = 0.0056 in the first round, so the new
    // controller has to restore both values.
    engine::Time::setFixedDeltaTime(left * GamesManager::kBasePhysicsStep);
    PlainMode* mode = MakePlain();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    engine::GameObject::Destroy(&mode->gameObject());
    // Lets the removal take effect, so the next round again has just one controller.
    Frames(1);
  }
}
