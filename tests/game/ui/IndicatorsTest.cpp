// The damage arrow and the target indicators of the shipped HUD, with a marksman at the origin facing
// +Z, the camera on him, and enemies placed around.
#include <cmath>

#include "HudFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/IndicatorDamage.h"
#include "game/ui/TargetIndicator.h"
#include "tests/support/AllocationCounter.h"

using engine::Vec2;
using engine::Vec3;
using farshot::EventManager;
using farshot::TargetIndicator;

namespace {

// Adds a player and the damage indicator to the HUD. The player is registered before SpawnHud
// because that call already steps a frame, so the HUD has an agent to read from its first frame
// on.
class Indicators : public HudTest {
 protected:
  engine::GameObject* player = nullptr;
  farshot::IndicatorDamage* damage = nullptr;

  void SetUp() override {
    HudTest::SetUp();
    player = engine::GameObject::Create("Player");
    farshot::Agent::Player = player->AddComponent<farshot::Agent>();
    SpawnHud();
    damage = Get<farshot::IndicatorDamage>("IndicatorDamage");
  }
  void TearDown() override {
    // Agent::Player is static and outlives the test, so it is cleared before the base class stops
    // the engine that owns the player object.
    farshot::Agent::Player = nullptr;
    HudTest::TearDown();
  }
  engine::GameObject* Shooter(Vec3 at) {
    engine::GameObject* s = engine::GameObject::Create("Shooter");
    s->transform().SetPosition(at);
    return s;
  }
  // The Enemy component goes on before the event is raised, so whoever handles the event gets a
  // complete enemy. Indicators are appended in the order of these calls, which lets the tests pick
  // them by index.
  engine::GameObject* AlertedEnemy(Vec3 at) {
    engine::GameObject* e = engine::GameObject::Create("Enemy");
    e->transform().SetPosition(at);
    e->AddComponent<farshot::Enemy>();
    EventManager::Fire_OnScreenIndicatorActive(e);
    return e;
  }
  float ArrowTurn() const {
    return engine::ToEuler(damage->indicator->transform().localRotation()).z;  // counter-clockwise degrees
  }
  float Alpha() const { return damage->canvasGroup->alpha; }
};

// Brings an angle into -180 to 180, so 270 and -90 compare as equal; Euler angles may come back in
// either form.
float Wrapped(float deg) { return std::remainder(deg, 360.0f); }

TEST_F(Indicators, AShooterAheadLeavesTheArrowUprightAndOneThirtyDegreesRightTurnsItNinety) {
  EventManager::Fire_onDamageIndıcatorActive(&Shooter({0, 0, 40})->transform());
  Seconds(1.0f);
  EXPECT_NEAR(damage->angle, 0.0f, 0.01f);
  EXPECT_NEAR(Wrapped(ArrowTurn()), 0.0f, 0.5f);

  // Bearings are measured from +Z toward +X, hence sine for x and cosine for z: 30 degrees at 40
  // units is about (20, 0, 34.6).
  float r = 40.0f, a = 30.0f * engine::kDeg2Rad;
  EventManager::Fire_onDamageIndıcatorActive(&Shooter({r * std::sin(a), 0, r * std::cos(a)})->transform());
  // Long enough for the arrow to finish turning, yet short of the 1.3 s after which a hit switches
  // it off.
  Seconds(1.2f);
  EXPECT_NEAR(damage->angle, 30.0f, 0.01f);
  EXPECT_NEAR(Wrapped(ArrowTurn()), -90.0f, 1.0f);  // turned clockwise: toward the right
}

TEST_F(Indicators, HitsOneSecondApartKeepTheArrowOnAndItGoes13SecondsAfterTheLast) {
  engine::Transform* s = &Shooter({10, 0, 10})->transform();
  EventManager::Fire_onDamageIndıcatorActive(s);
  Seconds(1.0f);
  EXPECT_TRUE(damage->isIndicatorOn);
  EventManager::Fire_onDamageIndıcatorActive(s);
  // The first hit alone would have ended at 1.3 s, so an arrow still on at 2 s shows that the
  // second hit restarted the time.
  Seconds(1.0f);  // 2 s after the first hit
  EXPECT_TRUE(damage->isIndicatorOn);
  EXPECT_FLOAT_EQ(damage->aimHPBarAlpha, 1.0f);
  EXPECT_GT(Alpha(), 0.9f);
  // Now 1.35 s after the latest hit. The flag and aimHPBarAlpha drop at once, while the group's
  // own alpha follows gradually and is checked 1.5 s later.
  Seconds(0.35f);
  EXPECT_FALSE(damage->isIndicatorOn);
  EXPECT_FLOAT_EQ(damage->aimHPBarAlpha, 0.0f);
  Seconds(1.5f);
  EXPECT_LT(Alpha(), 0.05f);
}

TEST_F(Indicators, ClosingTheScopeHidesTheArrowAtOnceUntilItOpensAgain) {
  EventManager::Fire_onDamageIndıcatorActive(&Shooter({10, 0, 10})->transform());
  Seconds(0.5f);
  ASSERT_GT(Alpha(), 0.5f);
  EventManager::Fire_onAim(false);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // 0.8 s after the hit, so the arrow's 1.3 s are not over and only the closed scope keeps it
  // invisible.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // held invisible while the arrow is still on
  EventManager::Fire_onAim(true);
  Frames(1);
  EXPECT_GT(Alpha(), 0.0f);  // fading in again from zero
  EXPECT_LT(Alpha(), 0.2f);
}

// Points are in pixels and the canvas in its own units, so the scale links them: 1080 x 0.5 = 540.
// Both borders count as inside, and so does a depth of exactly zero.
TEST(TargetIndicatorGeometry, TheViewIncludesItsBorderAndExcludesWhatIsBehind) {
  Vec2 canvas{1080, 1920};
  float s = 0.5f;  // 540 x 960 pixels
  struct Case {
    Vec3 p;
    bool inView;
  };
  for (Case c : {Case{{270, 480, 10}, true},
                 {{540, 480, 10}, true},
                 {{0, 0, 0}, true},
                 {{540, 960, 1}, true},
                 {{540.01f, 480, 10}, false},
                 {{-0.01f, 480, 10}, false},
                 {{270, 960.5f, 10}, false},
                 {{270, 480, -1}, false}})
    EXPECT_EQ(TargetIndicator::InView(c.p, canvas, s), c.inView) << c.p.x << "," << c.p.y << "," << c.p.z;
}

// The point is pushed from the screen centre (270, 480) until it meets the inset border. The inset
// is in canvas units, so 20 becomes 10 pixels and the half width 270 - 10 = 260. For an offset of
// (520, 520) the side is met first: x stops at 260, y is scaled alike to 260, giving (530, 740).
TEST(TargetIndicatorGeometry, TheEdgePointLiesOnTheInsetBorderTowardTheEnemy) {
  Vec2 canvas{1080, 1920};
  float s = 0.5f, inset = 20;  // inset half-sizes in pixels: 260 across, 470 up
  struct Case {
    Vec3 p;
    Vec2 q;
    float arrow;
  };
  for (Case c : {Case{{1000, 480, 5}, {530, 480}, -90},
                 {{-500, 480, 5}, {10, 480}, 90},
                 {{270, 2000, 5}, {270, 950}, 0},
                 {{270, -3000, 5}, {270, 10}, 180},
                 {{270 + 520, 480 + 520, 5}, {530, 740}, -45},  // leaves through the side
                 {{270, 480, 5}, {270, 950}, 0}}) {             // the centre itself: straight up
    Vec3 q = TargetIndicator::OutOfRangeindicatorPositionB(c.p, canvas, s, inset);
    EXPECT_NEAR(q.x, c.q.x, 0.05f) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(q.y, c.q.y, 0.05f) << c.p.x << "," << c.p.y;
    // Zero degrees points up and positive turns go counter-clockwise, so right is -90. The
    // remainder makes 180 and -180 count as the same direction.
    EXPECT_NEAR(std::remainder(TargetIndicator::ArrowAngle({q.x, q.y}, {270, 480}) - c.arrow, 360.0f), 0, 0.05f)
        << c.p.x << "," << c.p.y;
  }
}

TEST_F(Indicators, AnEnemyInViewGetsAMarkerOnItAndOneOutOfViewAnEdgeArrow) {
  engine::GameObject* ahead = AlertedEnemy({0, 0, 30});
  // About 80 degrees off the view axis, well outside a 60 degree field of view.
  AlertedEnemy({60, 0, 10});  // far to the right
  Frames(1);
  ASSERT_EQ(damage->targetIndicators.size(), 2u);
  TargetIndicator* inView = damage->targetIndicators[0].get();
  TargetIndicator* outside = damage->targetIndicators[1].get();
  EXPECT_TRUE(inView->TargetIndicatorImage->enabled());
  EXPECT_FALSE(inView->OffScreenTargetIndicator->gameObject().activeSelf());
  Vec2 at = inView->rectTransform->screenPosition();
  Vec3 p = engine::Camera::main()->WorldToScreenPoint(ahead->transform().position());
  EXPECT_NEAR(at.x, p.x, 0.5f);
  EXPECT_NEAR(at.y, p.y, 0.5f);

  EXPECT_FALSE(outside->TargetIndicatorImage->enabled());
  EXPECT_TRUE(outside->OffScreenTargetIndicator->gameObject().activeSelf());
  Vec2 edge = outside->rectTransform->screenPosition();
  // OutOfSightOffset is in canvas units; the 0.5 turns it into pixels on the 540 wide screen.
  EXPECT_NEAR(edge.x, 540 - outside->OutOfSightOffset * 0.5f, 0.5f);  // at the right edge, inset
  float turn = engine::ToEuler(outside->OffScreenTargetIndicator->transform().localRotation()).z;
  EXPECT_LT(std::remainder(turn, 360.0f), -45.0f);  // pointing right
}

// Behind the camera the projection divides by a negative depth, so the screen point comes out
// mirrored, and negating it restores the side. The negation is about the screen's corner, not its
// centre: an enemy at camera height has y 480, which becomes -480, so its arrow sits below the
// middle.
TEST_F(Indicators, AnEnemyBehindTheCameraIsPlacedByTheMirroredPoint) {
  engine::GameObject* behind = AlertedEnemy({-20, 0, -30});  // behind and to the left
  Frames(1);
  TargetIndicator* ti = damage->targetIndicators.at(0).get();
  Vec3 p = engine::Camera::main()->WorldToScreenPoint(behind->transform().position());
  ASSERT_LT(p.z, 0.0f);
  // The expected place comes from the same edge function, so this test checks which point is fed
  // to it; the border arithmetic has its own test above.
  Vec3 q = TargetIndicator::OutOfRangeindicatorPositionB(-p, {1080, 1920}, 0.5f, ti->OutOfSightOffset);
  Vec2 at = ti->rectTransform->screenPosition();
  EXPECT_NEAR(at.x, q.x, 0.5f);
  EXPECT_NEAR(at.y, q.y, 0.5f);
  EXPECT_TRUE(ti->OffScreenTargetIndicator->gameObject().activeSelf());
}

TEST_F(Indicators, ADeadEnemysIndicatorHidesForGood) {
  engine::GameObject* e = AlertedEnemy({0, 0, 30});
  Frames(1);
  TargetIndicator* ti = damage->targetIndicators.at(0).get();
  EXPECT_TRUE(ti->gameObject().activeSelf());
  e->GetComponent<farshot::Enemy>()->isDeath = true;
  Frames(1);
  EXPECT_FALSE(ti->gameObject().activeSelf());
  ti->gameObject().SetActive(true);  // even if something switched it back on
  Frames(1);
  EXPECT_FALSE(ti->gameObject().activeSelf());
  // A dead enemy's indicator is hidden but stays in the list, so the indices of the others do not
  // shift.
  EXPECT_EQ(damage->targetIndicators.size(), 1u);
}

}  // namespace

namespace {

TEST_F(Indicators, EveryWidgetAndTwentyIndicatorsLiveAllocateNothingFrameByFrame) {
  for (int i = 0; i < 20; ++i) {
    // Twenty steps of 18 degrees make a full circle, so on-screen markers and edge arrows are both
    // exercised.
    float a = static_cast<float>(i) * 18.0f * engine::kDeg2Rad;
    AlertedEnemy({std::sin(a) * 30.0f, 0, std::cos(a) * 30.0f});  // ahead, aside and behind
  }
  EventManager::Fire_onTimerSetActive(true);
  EventManager::Fire_onTimerTick(4);
  EventManager::Fire_onReloadSpeed(100.0f);
  EventManager::Fire_onAmmoCountChange(2);
  EventManager::Fire_onHitMarker();
  EventManager::Fire_onSuccess();
  EventManager::Fire_onActionText("SAVE THE PRISIONER");
  EventManager::Fire_onPlayerGetDamage(5.0f);
  EventManager::Fire_onDamageIndıcatorActive(&Shooter({20, 0, 5})->transform());
  // One-off work caused by the events above, such as new texts and first layouts, happens in these
  // frames, outside the counted scope.
  Frames(3);
  test_support::AllocationScope scope;
  Frames(50);  // the arrow turning, the flash and the marker fading, the bar filling, clips playing
  EXPECT_EQ(scope.count(), 0u);
  // 53 frames are about 0.9 s, less than the arrow's 1.3 s, so the count covers a working
  // indicator and not an idle one.
  EXPECT_TRUE(damage->isIndicatorOn);
  EXPECT_EQ(damage->targetIndicators.size(), 20u);
}

}  // namespace
