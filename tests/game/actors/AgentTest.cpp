// Agent on the shipped humanoid figure: creation, the ragdoll switched off and on in a real Bullet
// world, damage, death, blasts and the player handle.
#include <algorithm>
#include <set>

#include "ActorsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/SkinnedMesh.h"
#include "game/core/Tags.h"

namespace actors_test {
namespace {

// The count is compared with the figure's colliders and bodies, and the death test looks up each
// name, so this list must match the bones of the shipped figure.
const char* const kBones[] = {"Hips",       "Spine",      "Chest",      "Head",       "UpperArm.L", "LowerArm.L",
                              "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};

using AgentTest = ActorsTest;

// No frame is stepped here, so everything checked must already be in place when the prefab has
// been instantiated.
TEST_F(AgentTest, CreationReadsTheFigureAndLeavesItPassive) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurrentHP, 100.0f);
  EXPECT_EQ(s->mT(), &s->transform());
  ASSERT_TRUE(s->mAnimator);
  EXPECT_EQ(s->mAnimator.get(), s->gameObject().GetComponent<Animator>());
  ASSERT_NE(s->ragdollParent(), nullptr);
  EXPECT_EQ(s->ragdollParent()->gameObject().name(), "Root");

  // One collider and one body per bone, parents before children.
  ASSERT_EQ(s->ragdollColliders().size(), std::size(kBones));
  ASSERT_EQ(s->ragdollRBs().size(), std::size(kBones));
  std::vector<std::string> order;
  for (auto& c : s->ragdollColliders()) order.push_back(c->gameObject().name());
  EXPECT_EQ(order.front(), "Hips");
  // Gives a bone's index in the collider list; a smaller index means it comes earlier.
  auto at = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  EXPECT_LT(at("Spine"), at("Chest"));
  EXPECT_LT(at("Chest"), at("Head"));
  EXPECT_LT(at("UpperLeg.L"), at("LowerLeg.L"));

  ASSERT_NE(s->head(), nullptr);
  EXPECT_EQ(s->head()->gameObject().name(), "Head");
  // The head is recognised by pointer and alone carries the Head tag. All the colliders, head
  // included, are triggers while the character lives.
  for (auto& c : s->ragdollColliders()) {
    const bool isHead = c.get() == s->head();
    EXPECT_EQ(c->gameObject().tag(), isHead ? "Head" : "DamageCollider") << c->gameObject().name();
    EXPECT_TRUE(c->isTrigger()) << c->gameObject().name();
  }
  // Kinematic bodies without gravity leave the pose to the animator; a dynamic body would be moved
  // by the simulation instead.
  for (auto& rb : s->ragdollRBs()) {
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
  }
  EXPECT_TRUE(s->mAnimator->enabled());
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AgentTest, TheLivingFigureFollowsItsAnimatorAndIsFoundByRaysButStopsNothing) {
  Ground();
  Soldier* s = SpawnSoldier({0, 0, 0});
  Frames(30);
  Transform* head = Bone(s, "Head");
  const Vec3 start = head->position();
  EXPECT_GT(start.y, 1.5f) << "standing";
  RaycastHit hit;
  // The ray starts five units in front of the figure and passes just above the head bone's origin.
  // The hit shows that raycasts do report these trigger colliders.
  ASSERT_TRUE(Physics::Raycast({0, start.y + 0.1f, -5}, {0, 0, 1}, hit, 300));
  EXPECT_EQ(hit.collider.get(), s->head());
  // The agent's object moves; the kinematic bones go with it.
  s->transform().SetPosition({3, 0, 0});
  Frames(3);
  EXPECT_NEAR(head->position().x, start.x + 3, 0.05f);
  // A ball dropped on the living figure falls through it (trigger colliders).
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({3, 2.5f, 0});
  ball->AddComponent<SphereCollider>()->setRadius(0.1f);
  ball->AddComponent<Rigidbody>();
  // The ground's top face is at y = 0, so a ball of radius 0.1 rests near y = 0.1. Ending below
  // 0.2 means that the figure did not hold it up on the way down.
  Frames(90);
  EXPECT_LT(ball->transform().position().y, 0.2f);
}

TEST_F(AgentTest, DeathTurnsTheRagdollOnAndTheFigureComesToRestOnTheGround) {
  Ground();
  Soldier* s = SpawnSoldier({0, 0, 0}, {0, 30, 0});
  Frames(20);
  // Death is called directly, without damage, so the switch from animation to physics is checked
  // by itself: the animator goes off, the bodies become dynamic and the colliders solid, all
  // before another frame runs.
  s->Death();
  EXPECT_TRUE(s->isDeath);
  EXPECT_EQ(s->deaths, 1);
  EXPECT_FALSE(s->mAnimator->enabled());
  for (auto& rb : s->ragdollRBs()) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
  }
  for (auto& c : s->ragdollColliders()) EXPECT_FALSE(c->isTrigger());
  // The push has to follow Death, because an impulse does not move a kinematic body.
  Bone(s, "Chest")->gameObject().GetComponent<Rigidbody>()->AddForce({0, 0, 30}, ForceMode::Impulse);

  // The joints keep the figure together while it falls; every bone ends on the ground, at rest.
  auto gap = [&](const char* child, const char* parent) {
    Transform* c = Bone(s, child);
    Transform* p = Bone(s, parent);
    return glm::length(c->position() - p->TransformPoint(c->localPosition()));
  };
  // Keeps the worst gap over five bone pairs and all 420 frames, so a joint that separates briefly
  // and closes again still fails the test.
  float stretch = 0;
  for (int i = 0; i < 420; ++i) {
    Frames(1);
    stretch = std::max({stretch, gap("Spine", "Hips"), gap("Head", "Chest"), gap("LowerLeg.L", "UpperLeg.L"),
                        gap("LowerArm.R", "UpperArm.R"), gap("UpperLeg.R", "Hips")});
  }
  EXPECT_LT(stretch, 0.02f) << "bones stay where their parents hold them";
  // The ground's surface is y = 0. The small negative bound allows slight penetration, and the
  // upper one rules out a figure that is still standing.
  for (const char* b : kBones) {
    Transform* t = Bone(s, b);
    EXPECT_GT(t->position().y, -0.05f) << b << " above the ground";
    EXPECT_LT(t->position().y, 0.5f) << b << " lying down";
    EXPECT_LT(glm::length(t->gameObject().GetComponent<Rigidbody>()->velocity()), 0.2f) << b << " at rest";
  }
}

// Both a repeated Death and a later hit are tried on the dead figure. No frame runs after the hips
// are recorded, so any movement found could come only from those calls, not from the simulation.
TEST_F(AgentTest, ASecondDeathChangesNothing) {
  Ground();
  Soldier* s = SpawnSoldier({0, 0, 0});
  Frames(2);
  s->Death();
  Frames(60);
  const Vec3 hips = Bone(s, "Hips")->position();
  s->Death();
  AttackDef again;
  s->GetDamage(again);
  EXPECT_EQ(s->deaths, 1) << "OnDeath runs once";
  EXPECT_TRUE(s->isDeath);
  EXPECT_FALSE(s->mAnimator->enabled());
  EXPECT_NEAR(glm::length(Bone(s, "Hips")->position() - hips), 0.0f, 1e-4f);
}

TEST_F(AgentTest, TheBaseDamageStepKillsOnlyAtZeroHitPointsOrBelow) {
  struct Case {
    float hp;
    float damage;  // what the record says; the base step does not read it
    bool dies;
  };
  // Hit points alone decide: 100 survives a record of 1000 and 0.5 is still alive, while 0 dies
  // even when the record says -50.
  const Case cases[] = {{100, 1000, false}, {0.5f, 0, false}, {0, 0, true}, {-20, 0, true}, {0, -50, true}};
  for (const Case& c : cases) {
    // Each case needs its own character, because death is permanent and would carry over into the
    // next row.
    Soldier* s = SpawnSoldier({0, 0, 0});
    s->CurrentHP = c.hp;
    AttackDef a;
    a.damage = c.damage;
    // The qualified call skips Soldier's override, which would subtract the damage first and turn
    // the 100 against 1000 case into a death.
    s->Agent::GetDamage(a);
    EXPECT_EQ(s->isDeath, c.dies) << c.hp << " " << c.damage;
    EXPECT_EQ(s->deaths, c.dies ? 1 : 0);
  }
}

TEST_F(AgentTest, BarrelExplosionHitsARandomPartWithEveryHitPointLeft) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  Frames(2);
  s->CurrentHP = 42;
  // The record's damage is copied from CurrentHP, here 42. Soldier subtracts it, reaches exactly
  // 0, and the base step then counts that as death.
  s->BarrelExplosion();
  ASSERT_EQ(s->hits.size(), 1u);
  const AttackDef& a = s->hits[0];
  EXPECT_EQ(a.damage, 42.0f);
  // The cast converts the soldier to the interface type that the record holds, so both sides
  // compare as the same kind of pointer.
  EXPECT_EQ(a.aimInfo.target.get(), static_cast<farshot::IDamagable*>(s));
  EXPECT_FALSE(a.attacker);
  ASSERT_TRUE(a.aimInfo.collider);
  EXPECT_EQ(a.aimInfo.damagePos, a.aimInfo.collider->transform().position());
  EXPECT_TRUE(s->isDeath) << "an enemy's damage step ends a blast in death";
  EXPECT_TRUE(raised.empty()) << "a blast hit raises nothing by itself";

  // The player's own step takes its share once per call.
  Shooter* p = SpawnShooter({5, 0, 0});
  // Shooter overwrites the damage with 10 on each call, so two blasts take 100 down to 80 instead
  // of killing.
  p->BarrelExplosion();
  p->BarrelExplosion();
  EXPECT_EQ(p->hitsTaken, 2);
  EXPECT_EQ(p->CurrentHP, 80.0f);
  EXPECT_FALSE(p->isDeath);
}

TEST_F(AgentTest, GetHitDealsNothingAndBroadcastsTheRecordAsTheTargetLeftIt) {
  Soldier* s = SpawnSoldier({0, 0, 0}, {0, 0, 0});
  // The recorder puts the target's name into its trace entry, hence the fixed name.
  s->gameObject().setName("Guard");
  s->GetHit();
  ASSERT_EQ(s->hits.size(), 1u);
  EXPECT_EQ(s->hits[0].damage, 0.0f);
  EXPECT_EQ(s->CurrentHP, 100.0f);
  EXPECT_FALSE(s->isDeath);
  EXPECT_EQ(raised, std::vector<std::string>{"onAttack Guard"});

  Shooter* p = SpawnShooter({5, 0, 0});
  std::vector<float> damages;
  // The handler is added after the soldier's hit, so it hears the shooter's alone. It receives 10
  // instead of the 0 that GetHit starts from, which shows that the broadcast follows the target's
  // own damage step.
  farshot::EventManager::onAttack.Add(this, 1, [&](AttackDef a) { damages.push_back(a.damage); });
  p->GetHit();
  EXPECT_EQ(damages, std::vector<float>{10.0f}) << "the player's step wrote its damage into the record";
}

TEST_F(AgentTest, EveryColliderCanBeDrawnForAHitTheHeadToo) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  std::set<Collider*> drawn;
  // With twelve parts, 2000 even draws make missing one practically impossible. A null result
  // would count as an extra entry in the set and break the size comparison.
  for (int i = 0; i < 2000; ++i) drawn.insert(s->GetRandomDamageCollider());
  EXPECT_EQ(drawn.size(), s->ragdollColliders().size());
  EXPECT_TRUE(drawn.count(s->head()));
}

TEST_F(AgentTest, ThePlayerIsTheLastAgentTaggedPlayerAndNoneOnceItIsGone) {
  EXPECT_EQ(Agent::Player.get(), nullptr);
  SpawnSoldier({0, 0, 0});
  EXPECT_EQ(Agent::Player.get(), nullptr) << "only the tag makes a player";
  Shooter* first = SpawnShooter({2, 0, 0});
  EXPECT_EQ(Agent::Player.get(), first);
  Shooter* second = SpawnShooter({4, 0, 0});
  EXPECT_EQ(Agent::Player.get(), second);
  // The first shooter is still alive at this point, so a null handle afterwards means that nothing
  // searches for a replacement.
  GameObject::Destroy(&second->gameObject());
  Frames(1);
  EXPECT_EQ(Agent::Player.get(), nullptr) << "the handle does not fall back on the earlier one";
}

// Shooter's Awake calls SetPlayerRagdoll(false), which makes the colliders solid and gives the
// head the body tag. The argument reads the other way round from solidity: true turns the
// colliders back into triggers.
TEST_F(AgentTest, ThePlayersFigureIsSolidWithItsHeadCountedAsABodyPart) {
  Shooter* p = SpawnShooter({0, 0, 0});
  ASSERT_NE(p->head(), nullptr);
  EXPECT_EQ(p->head()->gameObject().tag(), "DamageCollider") << "head keeps pointing at the re-tagged collider";
  for (auto& c : p->ragdollColliders()) {
    EXPECT_FALSE(c->isTrigger());
    EXPECT_EQ(c->gameObject().tag(), "DamageCollider");
  }
  for (auto& rb : p->ragdollRBs()) EXPECT_TRUE(rb->isKinematic()) << "still carried by its animator";
  p->SetPlayerRagdoll(true);
  for (auto& c : p->ragdollColliders()) EXPECT_TRUE(c->isTrigger());
}

TEST_F(AgentTest, EveryAnimatorRunsAtNinetyToHundredAndTenPercentOfItsOwnSpeed) {
  std::vector<float> speeds;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = Spawn("data:soldier", {float(i), 0, 0});
    speeds.push_back(o->GetComponent<Animator>()->speed);
  }
  // A figure whose animator starts at half speed keeps its own scale.
  GameObject* slow = Spawn("data:slow_soldier", {0, 0, 5});
  // The random factor multiplies the animator's starting speed, so 0.5 ends between 0.5 * 0.9 =
  // 0.45 and 0.5 * 1.1 = 0.55.
  const float slowSpeed = slow->GetComponent<Animator>()->speed;
  EXPECT_GE(slowSpeed, 0.45f);
  EXPECT_LE(slowSpeed, 0.55f);
  for (float v : speeds) {
    EXPECT_GE(v, 0.9f);
    EXPECT_LE(v, 1.1f);
  }
  const auto [lo, hi] = std::minmax_element(speeds.begin(), speeds.end());
  // The widest possible spread is 0.2. Seeing more than 0.05 among forty characters rules out one
  // factor shared by them all.
  EXPECT_GT(*hi - *lo, 0.05f) << "drawn per character";
}

TEST_F(AgentTest, StopFreezesThePose) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  s->mAnimator->Play("Run");
  // Running for ten frames first puts the leg in motion, so a pose that stays unchanged over the
  // next twenty is due to Stop.
  Frames(10);
  s->Stop();
  EXPECT_EQ(s->mAnimator->speed, 0.0f);
  const Quat leg = Bone(s, "UpperLeg.L")->localRotation();
  Frames(20);
  EXPECT_LT(Angle(Bone(s, "UpperLeg.L")->localRotation(), leg), 0.01f);
}

TEST_F(AgentTest, AnIncompleteCharacterIsReportedAndStillTakesHitsAndDies) {
  GameObject* o = GameObject::Create("Scarecrow");
  // A bare object has no hit points set, no animator and no skinned mesh. Each lack must be logged
  // together with the object's name as soon as the component is added, since no frame runs before
  // the check.
  Soldier* s = o->AddComponent<Soldier>();
  for (const char* what : {"_MaxHp", "Animator", "SkinnedMesh"}) {
    const bool named = std::any_of(log.begin(), log.end(), [&](const std::string& l) {
      return l.find("Scarecrow") != std::string::npos && l.find(what) != std::string::npos;
    });
    EXPECT_TRUE(named) << what;
  }
  EXPECT_EQ(s->GetRandomDamageCollider(), nullptr);
  // With no collider to draw, the hit position falls back to the object's own. The blast is worth
  // 0 here, but 0 - 0 still meets the rule that zero hit points mean death.
  s->BarrelExplosion();
  ASSERT_EQ(s->hits.size(), 1u);
  EXPECT_EQ(s->hits[0].aimInfo.damagePos, o->transform().position());
  EXPECT_TRUE(s->isDeath) << "0 hit points: the first hit kills";
  // These calls have no expectations of their own: they must simply complete on a dead character
  // that has neither an animator nor colliders.
  s->Stop();
  s->GetHit();
  Frames(2);
}

}  // namespace
}  // namespace actors_test
