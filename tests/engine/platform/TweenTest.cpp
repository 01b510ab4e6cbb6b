#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Tween.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class TweenTest : public test_support::EngineTest {
 protected:
  void Frames(int n) { Engine::Get().StepFrames(n); }
  Transform& Thing(Vec3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create("thing");
    go->transform().SetPosition(at);
    return go->transform();
  }
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Half a second at 60 frames a second: 30 even steps, the last one landing exactly on the target.
TEST_F(TweenTest, ALinearMoveStepsEvenlyAndEndsOnTheTarget) {
  Transform& t = Thing({1, 0, 0});
  std::vector<float> fractions;
  TweenHandle h = Tween::Move(&t, {1, 0, 30}, 0.5f, Ease::Linear, [&](float f) { fractions.push_back(f); });
  EXPECT_TRUE(h.running());
  Frames(10);
  ExpectNear(t.position(), {1, 0, 10});
  EXPECT_NEAR(h.progress(), 1.0f / 3.0f, 1e-4f);
  Frames(20);
  EXPECT_EQ(t.position(), Vec3(1, 0, 30));
  ASSERT_EQ(fractions.size(), 30u);
  EXPECT_FLOAT_EQ(fractions.front(), 1.0f / 30.0f);
  EXPECT_EQ(fractions.back(), 1.0f);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(h.progress(), 1.0f);
  Frames(3);
  EXPECT_EQ(fractions.size(), 30u);
}

// Scaled time: at half speed it takes twice the frames; a callback that slows time (as the bullet time
// does) stretches the rest of the move.
TEST_F(TweenTest, MovesRunOnScaledTime) {
  Transform& a = Thing();
  Time::setTimeScale(0.5f);
  TweenHandle slow = Tween::Move(&a, {0, 0, 1}, 0.5f);
  Frames(30);
  EXPECT_TRUE(slow.running());
  Frames(30);
  EXPECT_FALSE(slow.running());

  Time::setTimeScale(1.0f);
  Transform& b = Thing();
  int steps = 0;
  TweenHandle bullet = Tween::Move(&b, {0, 0, 10}, 0.5f, Ease::Linear, [&](float f) {
    ++steps;
    Time::setTimeScale(f < 0.5f ? 1.0f : 0.25f);
  });
  Frames(200);
  EXPECT_FALSE(bullet.running());
  EXPECT_EQ(steps, 15 + 60);  // the first half at full speed, the second at a quarter
  Time::setTimeScale(1.0f);
}

TEST_F(TweenTest, EasesShapeTheMotion) {
  Transform& t = Thing();
  Tween::Move(&t, {0, 0, 1}, 1.0f, Ease::InQuad);
  Frames(30);
  EXPECT_NEAR(t.position().z, 0.25f, 1e-3f);
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f) << int(e);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f) << int(e);
    EXPECT_NEAR(Evaluate(e, 2.0f), 1.0f, 1e-6f) << int(e);  // clamped
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

// A routine waiting on a move goes on in the frame of the move's last step.
TEST_F(TweenTest, ARoutineWaitsForTheMove) {
  struct Mover : Component {
    int resumedAt = -1;
    float ratioSeen = 0;
    Routine Fly(Transform* t) {
      TweenHandle h = Tween::Move(t, {0, 5, 0}, 0.25f, Ease::Linear, [this](float f) { ratioSeen = f; });
      co_await h.WaitForCompletion();
      resumedAt = Time::frameCount();
    }
  };
  Transform& t = Thing();
  auto* m = t.gameObject().AddComponent<Mover>();
  int start = Time::frameCount();
  m->StartCoroutine(m->Fly(&t));
  Frames(20);
  EXPECT_EQ(m->ratioSeen, 1.0f);
  EXPECT_EQ(m->resumedAt, start + 15);
}

// A target destroyed mid-move ends the tween without another step, and whoever waits is let go.
TEST_F(TweenTest, ADestroyedTargetEndsTheTween) {
  Transform& t = Thing();
  int steps = 0;
  TweenHandle h = Tween::Move(&t, {0, 0, 1}, 1.0f, Ease::Linear, [&](float) { ++steps; });
  Frames(5);
  GameObject::Destroy(&t.gameObject());
  Frames(3);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(Tween::runningCount(), 0);
  EXPECT_FALSE(Tween::Move(nullptr, {0, 0, 0}, 1.0f).running());
}

TEST_F(TweenTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
  Transform& a = Thing();
  Transform& b = Thing();
  float lastB = 0;
  TweenHandle ha = Tween::Move(&a, {0, 0, 1}, 1.0f);
  TweenHandle hb = Tween::Move(&b, {0, 0, 1}, 1.0f, Ease::Linear, [&](float f) { lastB = f; });
  Frames(30);
  ha.Kill();
  hb.Complete();
  EXPECT_FALSE(ha.running() || hb.running());
  EXPECT_NEAR(a.position().z, 0.5f, 1e-4f);
  EXPECT_EQ(b.position().z, 1.0f);
  EXPECT_EQ(lastB, 1.0f);
  Frames(30);
  EXPECT_NEAR(a.position().z, 0.5f, 1e-4f);
  // An old handle never reaches the tween that took its slot.
  TweenHandle next = Tween::Move(&a, {0, 0, 2}, 1.0f);
  EXPECT_FALSE(ha.running());
  ha.Kill();
  EXPECT_TRUE(next.running());
}

// Callbacks may end their own tween and start others.
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  Transform& t = Thing();
  std::vector<TweenHandle> started;
  TweenHandle self;
  self = Tween::Move(&t, {0, 0, 1}, 1.0f, Ease::Linear, [&](float) {
    for (int i = 0; i < 100; ++i) started.push_back(Tween::Value(0, 1, 0.1f, Ease::Linear, [](float) {}));
    self.Kill();
  });
  Frames(1);
  EXPECT_FALSE(self.running());
  EXPECT_EQ(Tween::runningCount(), 100);
  Frames(10);
  EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, ValuesAndZeroDurations) {
  std::vector<float> values;
  TweenHandle v = Tween::Value(10, 20, 0.05f, Ease::Linear, [&](float x) { values.push_back(x); });
  Frames(5);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 10 + 10.0f / 3.0f, 1e-3f);
  EXPECT_EQ(values.back(), 20.0f);
  EXPECT_FALSE(v.running());
  Transform& t = Thing();
  float seen = 0;
  Tween::Move(&t, {3, 0, 0}, 0.0f, Ease::Linear, [&](float f) { seen = f; });
  Frames(1);
  EXPECT_EQ(t.position().x, 3.0f);
  EXPECT_EQ(seen, 1.0f);
}

TEST_F(TweenTest, AResetEngineEndsEveryTween) {
  Transform& t = Thing();
  TweenHandle h = Tween::Move(&t, {0, 0, 1}, 1.0f);
  StartEngine();
  EXPECT_FALSE(h.running());
  Transform& again = Thing();
  TweenHandle fresh = Tween::Move(&again, {0, 0, 1}, 0.1f);
  Frames(10);
  EXPECT_EQ(again.position().z, 1.0f);
  EXPECT_FALSE(fresh.running());
}

}  // namespace
}  // namespace engine
