// The explosive barrel (the shipped prefab) in small scenes with characters, other barrels and loose
// bodies, on a real Bullet world.
#include <functional>
#include <utility>

#include "ActorsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/platform/RecordingVibrator.h"
#include "game/actors/explosionBarrel.h"
#include "game/core/Taptic.h"

namespace actors_test {
namespace {

// Places shipped barrels and loose crates in the actors' test world and shoots the barrels by
// direct call. A shot only sets the blast up; its effects show once a frame has been stepped.
class BarrelTest : public ActorsTest {
 protected:
  farshot::explosionBarrel* Barrel(Vec3 at) {
    GameObject* o = Spawn("Prefabs/Barrel", at);
    return o ? o->GetComponent<farshot::explosionBarrel>() : nullptr;
  }
  // Fills in the target and damage only: a barrel goes off without being told which collider was
  // struck.
  static void Shoot(farshot::IDamagable* target) {
    AttackDef a;
    a.aimInfo.target = farshot::DamagableRef(target);
    a.damage = 50;
    target->GetDamage(a);
  }
  GameObject* Crate(Vec3 at) {
    GameObject* c = GameObject::Create("Crate");
    c->transform().SetPosition(at);
    // Half a unit high, so a centre at y = 0.25 rests the crate on ground at height 0.
    c->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    c->AddComponent<Rigidbody>()->setMass(20);
    return c;
  }
};

TEST_F(BarrelTest, AShotBarrelKillsTheCharactersInItsRadiusAndLeavesTheOtherBarrelStanding) {
  Ground();
  farshot::explosionBarrel* shot = Barrel({0, 0, 0});
  farshot::explosionBarrel* other = Barrel({1.5f, 0, 0});
  // The layout depends on a radius of 6: the soldiers stand about 2.2, 4 and 12 units away and the
  // second barrel 1.5, so only the farthest soldier is out of reach.
  ASSERT_EQ(shot->explosionRadius, 6);
  Soldier* near = SpawnSoldier({-2, 0, 1});
  Soldier* edge = SpawnSoldier({0, 0, -4});
  Soldier* far = SpawnSoldier({0, 0, 12});
  Frames(10);
  const float nearHead = Bone(near, "Head")->position().y;
  const float edgeHead = Bone(edge, "Head")->position().y;
  const Vec3 otherAt = other->transform().position();
  // A Ref turns empty when its object is destroyed; the raw pointer gives no such sign and must
  // not be used after the blast.
  Ref<farshot::explosionBarrel> shotRef = shot;

  Shoot(shot);
  EXPECT_TRUE(raised.empty()) << "nothing happens before the end of the frame";
  EXPECT_FALSE(near->isDeath);
  Frames(1);
  EXPECT_FALSE(shotRef) << "the barrel is gone";
  // The whole list is compared, so the order counts, the shake before the slow motion, and so does
  // the absence of other raises.
  EXPECT_EQ(raised, (std::vector<std::string>{"onCameraShake 2", "doSlowMotion 1"}));
  EXPECT_EQ(CountNamed("Blast"), 1);
  for (Soldier* s : {near, edge}) {
    EXPECT_TRUE(s->isDeath);
    EXPECT_EQ(s->deaths, 1) << "one death however many of its parts the blast reached";
    // The limp body needs all three changes: no animator writing the pose, bodies that physics may
    // move, and colliders solid enough to land on the ground.
    EXPECT_FALSE(s->mAnimator->enabled());
    for (auto& rb : s->ragdollRBs()) EXPECT_FALSE(rb->isKinematic());
    for (auto& c : s->ragdollColliders()) EXPECT_FALSE(c->isTrigger());
  }
  EXPECT_GE(near->hits.size(), 2u) << "one blast hit per collider in the radius";
  EXPECT_FALSE(far->isDeath);
  EXPECT_TRUE(far->hits.empty());

  Frames(240);
  EXPECT_LT(Bone(near, "Head")->position().y, nearHead - 1.0f) << "fell";
  EXPECT_LT(Bone(edge, "Head")->position().y, edgeHead - 1.0f) << "fell";
  EXPECT_GT(Bone(near, "Hips")->position().y, -0.1f) << "on the ground, not through it";
  ASSERT_NE(other->gameObject().GetComponent<farshot::explosionBarrel>(), nullptr);
  EXPECT_EQ(other->transform().position(), otherAt) << "kinematic: the blast does not move it";
  // The 240 frames since the blast leave time for a chain reaction, which would have raised a
  // second shake.
  EXPECT_EQ(Raised("onCameraShake 2"), 1) << "and it was not set off";
}

TEST_F(BarrelTest, TheBlastGivesOneHeavyHapticPulse) {
  Ground();
  auto vibrator = std::make_shared<engine::RecordingVibrator>(true, 26);
  engine::Vibrator::Set(vibrator);
  farshot::AndroidTaptic::Forget();
  farshot::explosionBarrel* barrel = Barrel({0, 0, 0});
  Frames(1);
  Shoot(barrel);
  EXPECT_TRUE(vibrator->pulses().empty()) << "the blast comes at the end of the frame";
  Frames(1);
  using P = engine::RecordingVibrator::Pulse;
  // The literals pin the duration 80 and amplitude 255; the last test in the file compares with
  // the AndroidTaptic constants instead.
  EXPECT_EQ(vibrator->pulses(), (std::vector<P>{{engine::RecordingVibrator::Kind::OneShot, 80, 255}}));
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
}

TEST_F(BarrelTest, TheBlastThrowsLooseBodiesInItsRadiusOnly) {
  Ground();
  farshot::explosionBarrel* b = Barrel({0, 0, 0});
  // With a radius of 6, three units is inside and eight outside. Both crates lie along +X, so a
  // push away from the barrel shows as positive x velocity.
  GameObject* inside = Crate({3, 0.25f, 0});
  GameObject* outside = Crate({8, 0.25f, 0});
  Frames(10);
  Shoot(b);
  Frames(2);
  EXPECT_GT(inside->GetComponent<Rigidbody>()->velocity().x, 1.0f) << "pushed away from the barrel";
  EXPECT_LT(glm::length(outside->GetComponent<Rigidbody>()->velocity()), 0.01f);
}

TEST_F(BarrelTest, ABarrelWithoutItsBlastEffectIgnoresShots) {
  farshot::explosionBarrel* b = Barrel({0, 0, 0});
  b->explosionFX.reset();
  Soldier* s = SpawnSoldier({1, 0, 0});
  Shoot(b);
  // The direct call is tried next to the damage step, so neither way in may set off a barrel that
  // has lost its effect.
  b->GetHit();
  Frames(3);
  EXPECT_NE(b->gameObject().GetComponent<farshot::explosionBarrel>(), nullptr);
  EXPECT_FALSE(b->gameObject().isDestroying());
  EXPECT_FALSE(s->isDeath);
  EXPECT_TRUE(raised.empty());
}

TEST_F(BarrelTest, TwoHitsInOneFrameGiveTwoBlasts) {
  farshot::explosionBarrel* b = Barrel({0, 0, 0});
  Shoot(b);
  b->GetHit();
  // Checked before the frame is stepped, because that destroys the barrel. The cast gives the
  // pointer type the target is stored as, so the two addresses can be compared.
  EXPECT_EQ(b->aimInfo.target.get(), static_cast<farshot::IDamagable*>(b));
  Frames(1);
  EXPECT_EQ(Raised("onCameraShake 2"), 2);
  EXPECT_EQ(Raised("doSlowMotion 1"), 2);
  EXPECT_EQ(CountNamed("Blast"), 2);
  EXPECT_EQ(CountNamed("Barrel"), 0);
}

TEST_F(BarrelTest, AQuickBarrelBlowsUpAtTheEndOfTheFrameItWasMadeIn) {
  struct Maker : Component {
    std::function<void()> make;
    void Update() override {
      // The exchange empties make before the call, so later updates find nothing to run and just
      // one barrel is spawned.
      if (auto f = std::exchange(make, nullptr)) f();
    }
  };
  // Spawning from an Update puts the barrel's creation in the middle of a frame; made in the test
  // body, it would exist before the frame began.
  GameObject::Create("Maker")->AddComponent<Maker>()->make = [this] {
    Spawn("data:quick_barrel", {0, 0, 0});
    EXPECT_EQ(CountNamed("QuickBarrel"), 1);
  };
  Soldier* s = SpawnSoldier({2, 0, 0});
  Frames(1);  // made in this frame's updates, gone at its end
  EXPECT_EQ(CountNamed("QuickBarrel"), 0);
  EXPECT_TRUE(s->isDeath);
  EXPECT_EQ(Raised("onCameraShake 2"), 1);
}

TEST_F(BarrelTest, ABlastOfRadiusZeroReachesOnlyWhatTouchesItsCentre) {
  Ground();
  farshot::explosionBarrel* b = Barrel({0, 1, 0});  // a barrel held up at hip height
  b->explosionRadius = 0;
  // A blast of radius 0 finds just the shapes that hold or touch its centre, and 0.6 units to the
  // side this soldier has none there.
  Soldier* close = SpawnSoldier({0.6f, 0, 0});
  Soldier* onTop = SpawnSoldier({0, 0, 0});  // its hips hold the barrel's centre
  Frames(5);
  Shoot(b);
  Frames(1);
  EXPECT_FALSE(close->isDeath);
  EXPECT_TRUE(onTop->isDeath);
  EXPECT_EQ(Raised("doSlowMotion 1"), 1);
}

// The blast gives one heavy haptic pulse, at the end of the frame it goes off in.
TEST_F(BarrelTest, TheBlastGivesAHeavyHapticPulse) {
  Ground();
  auto vibrator = std::make_shared<engine::RecordingVibrator>();
  engine::Vibrator::Set(vibrator);
  farshot::AndroidTaptic::Forget();
  farshot::explosionBarrel* barrel = Barrel({0, 0, 0});
  Frames(1);
  Shoot(barrel);
  EXPECT_TRUE(vibrator->pulses().empty());
  Frames(1);
  using Pulse = engine::RecordingVibrator::Pulse;
  EXPECT_EQ(vibrator->pulses(),
            (std::vector<Pulse>{{engine::RecordingVibrator::Kind::OneShot, int(farshot::AndroidTaptic::HeavyDuration),
                                 farshot::AndroidTaptic::HeavyAmplitude}}));
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
}

}  // namespace
}  // namespace actors_test
