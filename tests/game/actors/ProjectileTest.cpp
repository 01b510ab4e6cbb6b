// The enemy's projectile (the shipped prefab) thrown through a real Bullet world at the player, the
// ground and other characters.
#include "ActorsFixture.h"
#include "engine/physics/Collider.h"
#include "game/actors/Projectile.h"

namespace actors_test {
namespace {

// Throws the shipped projectile by hand, so that a test picks the start, the aim point and the
// firer, then steps frames until it hits or expires.
class ProjectileTest : public ActorsTest {
 protected:
  // A projectile at `from`, thrown so that it reaches `to` (the enemy's throw vector: aim point -
  // muzzle), fired by `host`.
  farshot::Projectile* Throw(Vec3 from, Vec3 to, Transform* host) {
    GameObject* o = Spawn("Prefabs/Projectile", from);
    auto* p = o->GetComponent<farshot::Projectile>();
    o->transform().SetRotation(LookRotation(to - from));
    // The vector goes in at full length, so speed grows with distance: at twice the vector over
    // the mass, an undisturbed flight takes mass / 2 seconds however far the target is.
    p->Fire(to - from, host);
    return p;
  }
  // A bare object playing the firer; the name Rifleman is what the damage indicator's payload is
  // checked for.
  GameObject* Enemy() {
    GameObject* e = GameObject::Create("Rifleman");
    e->transform().SetPosition({0, 0, 12});
    return e;
  }
};

TEST_F(ProjectileTest, FireGivesTheBodyTwiceTheThrowVectorOverItsMass) {
  GameObject* o = Spawn("Prefabs/Projectile", {0, 10, 0});
  auto* p = o->GetComponent<farshot::Projectile>();
  ASSERT_TRUE(p->rb);
  const float mass = p->rb->mass();
  p->Fire({1, 0, 3}, nullptr);
  // Read before a frame is stepped, so neither gravity nor a contact has changed the velocity yet:
  // a throw of (1, 0, 3) gives (2, 0, 6) / mass.
  EXPECT_NEAR(glm::length(p->rb->velocity() - Vec3(2, 0, 6) / mass), 0.0f, 1e-4f);
}

TEST_F(ProjectileTest, AHitOnThePlayerCountsOnceAndEndsTheProjectile) {
  Ground();
  Shooter* player = SpawnShooter({0, 0, 0});
  GameObject* enemy = Enemy();
  Frames(2);
  const Vec3 chest = Bone(player, "Chest")->position() + Vec3(0, 0.15f, 0);
  Ref<farshot::Projectile> p = Throw({0, chest.y, 8}, chest, &enemy->transform());
  std::vector<AttackDef> attacks;
  // Keeps a copy of each attack, since the projectile is gone by the time the fields are checked.
  farshot::EventManager::onAttack.Add(this, 1, [&](AttackDef a) { attacks.push_back(a); });
  Frames(180);
  EXPECT_FALSE(p) << "destroyed on the hit";
  // The event name is spelled with a dotless ı, which the string must match exactly. This line
  // wants the firer's name, the next one shows that no other indicator was raised.
  EXPECT_EQ(Raised("onDamageIndıcatorActive Rifleman"), 1);
  EXPECT_EQ(RaisedStartingWith("onDamageIndıcatorActive"), 1);
  ASSERT_EQ(attacks.size(), 1u);
  EXPECT_EQ(RaisedStartingWith("onAttack"), 1);
  EXPECT_EQ(player->hitsTaken, 1);
  EXPECT_EQ(player->CurrentHP, 90.0f);
  const AttackDef& a = attacks[0];
  EXPECT_EQ(a.aimInfo.target.get(), static_cast<farshot::IDamagable*>(player));
  EXPECT_EQ(a.damage, 10.0f) << "what the player's damage step wrote";
  ASSERT_TRUE(a.aimInfo.collider);
  EXPECT_EQ(a.aimInfo.collider->gameObject().tag(), "DamageCollider");
  // One unit back along the projectile's flight from the struck part, facing that part from the
  // projectile's side (the contact has already turned the projectile a little).
  const Vec3 part = a.aimInfo.collider->transform().position();
  // The flight runs along -Z, so one unit back means adding 1 to z: a part at z = 0 gives a point
  // at z = 1.
  EXPECT_NEAR(glm::length(a.aimInfo.damagePos - (part - Vec3(0, 0, -1))), 0.0f, 0.1f);
  EXPECT_GT(Dot(a.aimInfo.damageRotation * kForward, Vec3(0, 0, -1)), 0.0f) << "looks from the front";
  EXPECT_EQ(CountNamed("BulletImpact"), 0) << "no impact of its own on the player";
}

TEST_F(ProjectileTest, AHitOnTheGroundLeavesAnImpactAndRaisesNothing) {
  Ground();
  Shooter* player = SpawnShooter({0, 0, 0});
  // The aim line drops 4 units while z falls by 2, so it meets y = 0 near z = 6.5, well short of
  // the player at the origin.
  Ref<farshot::Projectile> p = Throw({0, 3, 8}, {0, -1, 6}, &Enemy()->transform());
  Frames(120);
  EXPECT_FALSE(p);
  EXPECT_EQ(CountNamed("BulletImpact"), 1);
  // The message is evaluated only when the check fails, and then raised has an element, so front()
  // is not called on an empty list.
  EXPECT_TRUE(raised.empty()) << raised.front();
  EXPECT_EQ(player->hitsTaken, 0);
}

TEST_F(ProjectileTest, ItPassesThroughLivingCharactersAndCountsADeadBodyAsAHitOnThePlayer) {
  Ground();
  // Twenty units aside, out of the line of flight, so a hit charged to the player can only come
  // through the dead body.
  Shooter* player = SpawnShooter({20, 0, 0});
  Soldier* living = SpawnSoldier({0, 0, 4});
  Soldier* dead = SpawnSoldier({0, 0, -4});
  Frames(2);
  dead->Death();
  Frames(120);  // the body lies down
  // Down through the living soldier into the body lying behind it.
  const Vec3 target = Bone(dead, "Chest")->position() + Vec3(0, 0.1f, 0);
  Ref<farshot::Projectile> p = Throw({0, 1.2f, 8}, target, &Enemy()->transform());
  Frames(180);
  EXPECT_FALSE(p);
  EXPECT_FALSE(living->isDeath);
  EXPECT_TRUE(living->hits.empty());
  EXPECT_EQ(player->hitsTaken, 1) << "the player pays for it";
  EXPECT_EQ(RaisedStartingWith("onAttack"), 1);
  EXPECT_EQ(RaisedStartingWith("onDamageIndıcatorActive"), 1);
}

TEST_F(ProjectileTest, DuringBulletTimeAHitOnThePlayerIsIgnoredAndItVanishesThreeSecondsAfterFiring) {
  Shooter* player = SpawnShooter({0, 0, 0});
  Frames(2);
  EXPECT_EQ(farshot::EventManager::HandlerCount("onHeadshotBulletTimeBegin"), 0u);
  const Vec3 chest = Bone(player, "Chest")->position() + Vec3(0, 0.15f, 0);
  Ref<farshot::Projectile> p = Throw({0, chest.y, 3}, chest, nullptr);
  // The projectile starts listening when it is thrown; the counts of 0 before the throw and after
  // its end show that it also unsubscribes.
  EXPECT_EQ(farshot::EventManager::HandlerCount("onHeadshotBulletTimeBegin"), 1u);
  EXPECT_EQ(farshot::EventManager::HandlerCount("onHeadshotBulletTimeEnd"), 1u);
  // The bullet-time sequence carries its bullet; this test has none to hand over.
  p->OnHeadshotBulletTimeBegin(nullptr, {});
  // 170 frames are 2.83 s and the 12 below bring it to 3.03 s, so the two checks close in on the
  // three-second life from both sides.
  Frames(170);
  ASSERT_TRUE(p) << "still flying after 2.8 s";
  EXPECT_EQ(player->hitsTaken, 0);
  EXPECT_TRUE(raised.empty());
  Frames(12);
  EXPECT_FALSE(p) << "gone 3 s after it was fired";
  Frames(1);
  EXPECT_EQ(farshot::EventManager::HandlerCount("onHeadshotBulletTimeBegin"), 0u) << "left with the projectile";
  EXPECT_EQ(farshot::EventManager::HandlerCount("onHeadshotBulletTimeEnd"), 0u);
}

TEST_F(ProjectileTest, TheEndOfBulletTimeMakesHitsCountAgain) {
  Shooter* player = SpawnShooter({0, 0, 0});
  Frames(2);
  const Vec3 chest = Bone(player, "Chest")->position() + Vec3(0, 0.15f, 0);
  Ref<farshot::Projectile> p = Throw({0, chest.y, 8}, chest, nullptr);
  p->OnHeadshotBulletTimeBegin(nullptr, {});
  // Raised on the bus, while the beginning was a direct call, so this also proves that the
  // projectile hears the end event.
  farshot::EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_FALSE(p->isHeadshotTime);
  Frames(180);
  EXPECT_FALSE(p);
  EXPECT_EQ(player->hitsTaken, 1);
}

TEST_F(ProjectileTest, WithoutAPlayerAStruckBodyStillCountsButHurtsNobody) {
  Ground();
  Soldier* dead = SpawnSoldier({0, 0, 0});
  Frames(2);
  dead->Death();
  Frames(120);
  // A player left in this static reference would take the hit, and the payload below would not be
  // none.
  ASSERT_EQ(Agent::Player.get(), nullptr);
  const Vec3 target = Bone(dead, "Chest")->position() + Vec3(0, 0.1f, 0);
  Ref<farshot::Projectile> p = Throw({0, 1.2f, 8}, target, &Enemy()->transform());
  Frames(180);
  EXPECT_FALSE(p);
  EXPECT_EQ(Raised("onAttack none"), 1);
  EXPECT_EQ(Raised("onDamageIndıcatorActive Rifleman"), 1);
  EXPECT_EQ(dead->hits.size(), 0u) << "the hit is the player's, and there is none";
}

TEST_F(ProjectileTest, UntouchedItLastsThreeSecondsOfGameTime) {
  Time::setTimeScale(0.5f);
  // Fifty units up in an empty world, so nothing but its age can end the flight.
  Ref<farshot::Projectile> p = Throw({0, 50, 0}, {0, 50, 1}, nullptr);
  // At half speed a frame is 1/120 s of game time: 355 frames make 2.96 s and 365 make 3.04 s. A
  // life counted in unscaled time would have ended near frame 180.
  Frames(355);  // 2.96 s of game time
  EXPECT_TRUE(p);
  Frames(10);
  EXPECT_FALSE(p);
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace actors_test
