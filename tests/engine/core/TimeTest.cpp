#include <cmath>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {
struct Waiter : Component {
  int resumedAtFrame = -1;
};

Routine WaitOneSecond(Waiter* w) {
  co_await WaitSeconds(1.0f);
  w->resumedAtFrame = Time::frameCount();
}

class TimeTest : public CoreTest {};

// Nine hours of play at 60 frames a second (and then days on): the clocks still advance by whole frames,
// and a one-second wait still takes 60 frames. A float clock ran 6 % slow at nine hours and stopped.
TEST_F(TimeTest, TheClocksKeepFramePrecisionAfterHoursAndDaysOfPlay) {
  constexpr int kNineHours = 9 * 3600 * 60;
  Frames(kNineHours);
  EXPECT_NEAR(Time::time(), 9 * 3600.0, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 9 * 3600.0, 1e-6);
  EXPECT_NEAR(Time::fixedTime(), 9 * 3600.0, 0.03);  // within one physics step
  const double before = Time::time();
  Frames(60);
  EXPECT_NEAR(Time::time() - before, 1.0, 1e-6);

  auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
  Frames(1);
  const int start = Time::frameCount();
  w->StartCoroutine(WaitOneSecond(w));
  Frames(70);
  EXPECT_NEAR(w->resumedAtFrame - start, 60, 1);

  // Six days on (fast-forwarded: a time scale of 100 and the longest frames): a frame still moves the clock.
  StartEngine();  // a clean engine: the clock from 0
  Time::setTimeScale(100);
  for (int i = 0; i < 6 * 24 * 3600 * 3 / 100; ++i) Engine::Get().Step(1.0 / 3.0);
  Time::setTimeScale(1);
  const double sixDays = Time::time();
  EXPECT_NEAR(sixDays, 6 * 24 * 3600.0, 100.0);
  Frames(1);
  EXPECT_NEAR(Time::time() - sixDays, 1.0 / 60.0, 1e-6);
}
}  // namespace
