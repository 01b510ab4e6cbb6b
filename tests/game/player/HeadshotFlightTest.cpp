/*
 * Flies the headshot bullet without a player or camera rig: a bare host runs the weapon's
 * coroutine towards a fixed point, and the tests follow the bullet frame by frame. The curve
 * supplies the time scale and the duration counts scaled seconds, so a low curve stretches the
 * flight over more frames. Arrival, at a TravelRatio of 1, puts the old time scale back. The
 * onOver callback comes later, once the burst has played and the bullet is hidden.
 */
#include "PlayerFixture.h"
#include "engine/platform/Tween.h"
#include "game/player/Bullet.h"
#include "game/player/Weapon.h"

using namespace farshot;

namespace {
// The frames field stays 0 when the flight does not finish within the allowed number of frames.
struct Flight {
  bool over = false;
  int frames = 0;
};
}  // namespace

class FlightTest : public PlayerTest {
 protected:
  Weapon* weapon = nullptr;
  RoutineHost* host = nullptr;
  AimInfo aim;

  void SetUp() override {
    PlayerTest::SetUp();
    weapon = Spawn("Prefabs/Weapons/Ranger", {0, 1.5f, 0})->GetComponent<Weapon>();
    host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    // Only the point is filled in, since the flight needs no target or collider.
    aim.damagePos = engine::Vec3(0, 1.6f, 40.0f);
  }
  // Flies the bullet and counts the frames until onOver.
  Flight Fly(const engine::AnimationCurve& curve, float duration, int maxFrames) {
    Flight f;
    bool* over = &f.over;
    host->StartCoroutine(weapon->HeadshotBulletTime(aim, curve, duration, [over] { *over = true; }));
    FramesUntil([&] { return f.over; }, maxFrames, &f.frames);
    return f;
  }
};

TEST_F(FlightTest, WithTheDefaultCurveTheFlightTakesItsDurationAndLeavesTheScaleAtOne) {
  const engine::AnimationCurve one = engine::AnimationCurve::Constant(0, 1, 1);
  Bullet* b = weapon->Bullet();
  // The routine runs up to its first wait inside StartCoroutine, so the checks below hold before
  // any frame has passed.
  host->StartCoroutine(weapon->HeadshotBulletTime(aim, one, 3.0f, [] {}));
  EXPECT_TRUE(b->isShown());
  EXPECT_EQ(b->transform().parent(), nullptr);  // detached for the flight
  EXPECT_NEAR(
      engine::Angle(b->transform().forward(), engine::Normalize(aim.damagePos - weapon->bulletSpawn->position())), 0.0f,
      0.5f);
  Frames(90);
  EXPECT_NEAR(b->TravelRatio(), 0.5f, 0.02f);
  Frames(89);
  EXPECT_LT(b->TravelRatio(), 1.0f);
  Frames(1);  // 180 frames of 1/60 s
  EXPECT_FLOAT_EQ(b->TravelRatio(), 1.0f);
  EXPECT_NEAR(engine::Distance(b->transform().position(), aim.damagePos), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlightTest, ASlowCurveStretchesTheFlightAndTheScaleIsPutBackAtArrival) {
  engine::Time::setTimeScale(0.8f);  // another writer's value from before the shot
  const engine::AnimationCurve slow = engine::AnimationCurve::Constant(0, 1, 0.1f);
  Bullet* b = weapon->Bullet();
  Flight f;
  bool* over = &f.over;
  host->StartCoroutine(weapon->HeadshotBulletTime(aim, slow, 3.0f, [over] { *over = true; }));
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  // About 30 s of real time to arrive (the first step still ran at the old scale).
  int frames = 0;
  ASSERT_TRUE(FramesUntil([&] { return b->TravelRatio() >= 1.0f; }, 2000, &frames));
  // One frame was stepped before the count began. At a scale of 0.1, 3 s take 1800 frames; the
  // first step at 0.8 does the work of eight slow ones, which makes about 1793.
  EXPECT_NEAR(frames + 1, 1800, 12);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
  // The burst plays to its end, then the bullet hides and the routine hands back.
  ASSERT_TRUE(FramesUntil([&] { return f.over; }, 600));
  EXPECT_FALSE(b->isShown());
}

TEST_F(FlightTest, TheSameBulletFliesAgainFromTheMuzzle) {
  const engine::AnimationCurve one = engine::AnimationCurve::Constant(0, 1, 1);
  Bullet* b = weapon->Bullet();
  ASSERT_TRUE(Fly(one, 1.0f, 600).over);
  EXPECT_FALSE(b->isShown());
  aim.damagePos = engine::Vec3(5, 1.6f, 30.0f);
  host->StartCoroutine(weapon->HeadshotBulletTime(aim, one, 1.0f, [] {}));
  EXPECT_EQ(weapon->Bullet(), b);
  // No frame has passed since the start, so the bullet is back at the muzzle before it moves.
  EXPECT_NEAR(engine::Distance(b->transform().position(), weapon->bulletSpawn->position()), 0.0f, 1e-4f);
  EXPECT_TRUE(b->isShown());
}

TEST_F(FlightTest, ADestroyedBulletIsMadeAgainBeforeTheFlight) {
  const engine::AnimationCurve one = engine::AnimationCurve::Constant(0, 1, 1);
  engine::GameObject::Destroy(&weapon->Bullet()->gameObject());
  Frames(1);
  // Bullet() only reports what exists and makes nothing; the replacement appears when the flight
  // starts.
  EXPECT_EQ(weapon->Bullet(), nullptr);
  Flight f = Fly(one, 1.0f, 600);
  EXPECT_TRUE(f.over);
  ASSERT_NE(weapon->Bullet(), nullptr);
  EXPECT_TRUE(errors.empty());
}
