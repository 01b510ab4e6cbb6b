/*
 * Spawns enemies, targets, bombers, prisoners and trains, drives them with alarms, shots and
 * stepped frames, then checks their fields and the events recorded in raised. Counts in raised are
 * absolute, so a test that runs several cases clears the list before each one. Enemy::enemyCount
 * and the time scale are shared by all actors, which is why some checks compare with an earlier
 * value or put the scale back. Waits use RunUntil with a limit, and fixed waits count 60 frames as
 * one second.
 */
#include "game/actors/Enemy_SuicideBomber.h"
#include "game/actors/Enemy_Target.h"
#include "game/actors/Prisoner.h"
#include "game/flow/Train.h"
#include "tests/game/actors/EnemiesFixture.h"

namespace enemies_test {

using farshot::Enemy_SuicideBomber;
using farshot::Enemy_Target;
using farshot::Prisoner;
using farshot::Train;

TEST_F(EnemiesTest, EnemyPrefabsLoadWithoutAComplaint) {
  Floor();
  for (const char* p : {"Prefabs/Enemy", "Prefabs/Target", "Prefabs/Bomber", "Prefabs/Prisoner", "Prefabs/Train",
                        "Prefabs/Bomber_Blast", "Prefabs/Enemy_MuzzleFlash", "Prefabs/Waypoints_Pair"}) {
    auto prefab = Resources::Load<Prefab>(p);
    ASSERT_TRUE(prefab) << p;
    EXPECT_TRUE(Prefab::Instantiate(*prefab, {0, 0, 0}, Identity())) << p;
  }
  // The enemies complain only that these copies were placed without a route or point.
  for (const auto& m : log)
    EXPECT_TRUE(m.find("no waypoints") != std::string::npos || m.find("escape") != std::string::npos ||
                m.find("escapeT") != std::string::npos)
        << m;
}

TEST_F(EnemiesTest, TargetAlarmedThreeTimesEscapesWithThreeReportsInOneFrame) {
  Floor();
  Enemy_Target* t = Spawn<Enemy_Target>(
      {.prefab = "Prefabs/Target", .at = {0, 0, 0}, .route = {{0, 0, 0}}, .hasEscape = true, .escape = {0, 0, 12}});
  ASSERT_TRUE(t);
  Frames(2);
  // The three alarms are spread over 30 frames. The indicator may come up only once for them, yet
  // each alarm still counts towards the three escape reports expected below.
  for (int i = 0; i < 3; ++i) {
    EventManager::Fire_onEnemyTrigger();
    Frames(10);
  }
  EXPECT_EQ(RaisedStartingWith("OnScreenIndicatorActive"), 1);
  EXPECT_FALSE(t->isEnemyAttacking);  // a target never fights
  int frameOfReports = -1;
  // The wait ends at the first frame that shows a report. Finding all three straight afterwards,
  // with no frame stepped in between, proves they came together, and the 60 frames that follow
  // must add none.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (RaisedStartingWith("onEnemyEscape") > 0 && frameOfReports < 0) frameOfReports = Time::frameCount();
        return RaisedStartingWith("onEnemyEscape") > 0;
      },
      20));
  EXPECT_EQ(Raised("onEnemyEscape Target_Point"), 3);
  EXPECT_EQ(Raised("onAim false"), 3);
  Frames(60);
  EXPECT_EQ(RaisedStartingWith("onEnemyEscape"), 3);
  EXPECT_EQ(t->currentState, "Idle");
  EXPECT_EQ(t->bulletCount, t->baseBullletCount);
}

TEST_F(EnemiesTest, TargetKilledOnTheWayOrWhileStandingAtThePointNeverReports) {
  Floor();
  struct Case {
    const char* name;
    bool atThePoint;
  };
  // The two cases run in one scene, 20 units apart on X. Each target has its escape point 12 units
  // ahead of its start, for example from (-10, 0, 0) to (-10, 0, 12).
  for (const Case c : {Case{"on the way", false}, Case{"standing at the point", true}}) {
    SCOPED_TRACE(c.name);
    raised.clear();
    Enemy_Target* t = Spawn<Enemy_Target>({.prefab = "Prefabs/Target",
                                           .at = {c.atThePoint ? 10.0f : -10.0f, 0, 0},
                                           .route = {{0, 0, 0}},
                                           .hasEscape = true,
                                           .escape = {c.atThePoint ? 10.0f : -10.0f, 0, 12}});
    ASSERT_TRUE(t);
    Frames(2);
    EventManager::Fire_onEnemyTrigger();
    EventManager::Fire_onEnemyTrigger();
    if (c.atThePoint) {
      // Stands at the point: the half second has begun.
      ASSERT_TRUE(RunUntil([&] { return t->currentState == "Idle"; }, 20));
      // Ten frames are about 0.17 s, so the shot lands well inside the half second and before a
      // report is due.
      Frames(10);
    } else {
      Frames(60);
    }
    Shoot(t, false);
    // Twenty more seconds pass before counting, so a report that was merely delayed by the death
    // would still be caught.
    Frames(20 * 60);
    EXPECT_EQ(RaisedStartingWith("onEnemyEscape"), 0);
    EXPECT_EQ(Raised("onAim false"), 0);
  }
}

TEST_F(EnemiesTest, TargetWritesItsContractNumber) {
  Floor();
  EXPECT_EQ(Enemy_Target::Target_ID(), 0);  // a fresh install
  // Instantiating under an inactive holder keeps the target from starting up, which leaves time to
  // set _target_id. Activating the holder then starts it with 7 in place; on an active parent it
  // would start before the number was set.
  Enemy_Target* t = [&] {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* o =
        Prefab::Instantiate(*Resources::Load<Prefab>("Prefabs/Target"), {0, 0, 0}, Identity(), &holder->transform());
    Enemy_Target* target = o->GetComponent<Enemy_Target>();
    target->_target_id = 7;
    holder->SetActive(true);
    return target;
  }();
  ASSERT_TRUE(t);
  EXPECT_EQ(Enemy_Target::Target_ID(), 7);
  EXPECT_EQ(Prefs::GetInt("Target_ID", 0), 7);
}

TEST_F(EnemiesTest, BomberChargesDancesThreeSecondsAndBlowsUp) {
  Floor();
  enum class Kill { Never, WhileDancing, OnTheWay };
  struct Case {
    const char* name;
    Kill kill;
    bool blasts;
  };
  const Case cases[] = {{"left alone", Kill::Never, true},
                        {"killed while dancing", Kill::WhileDancing, true},
                        {"killed on the way", Kill::OnTheWay, false}};
  // The bombers stand at x = -20, 0 and 20, each with its own point 10 units ahead, so one case's
  // blast stays away from the next bomber.
  float x = -20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raised.clear();
    Enemy_SuicideBomber* b = Spawn<Enemy_SuicideBomber>(
        {.prefab = "Prefabs/Bomber", .at = {x, 0, 0}, .route = {}, .hasEscape = true, .escape = {x, 0, 10}});
    x += 20;
    ASSERT_TRUE(b);
    const int blastsBefore = CountNamed("Bomber_Blast") + RaisedStartingWith("doSlowMotion");
    if (c.kill == Kill::OnTheWay) {
      Frames(60);
      EXPECT_EQ(b->currentState, "TargetRun");
      Shoot(b, false);
      // Fifteen seconds is ample for the run and the three second dance, so the missing slow
      // motion shows that a death on the way cancels the blast.
      Frames(15 * 60);
      EXPECT_EQ(RaisedStartingWith("doSlowMotion"), 0);
      // The limit is a squared distance: 1.6 means about 1.26 units. The same limit decides
      // arrival in the other cases, so the body must have stopped short of the point.
      EXPECT_GT(SqrDistanceXZ(b->transform().position(), b->escapeT->position()), 1.6f);
      continue;
    }
    ASSERT_TRUE(RunUntil([&] { return b->currentState == "Dance"; }, 20));
    // RunUntil returns on the first frame that shows the dance, so this is the arrival time to
    // within a frame. The later tolerance of 2.5 / 60, about 0.04 s, allows two frames of drift.
    const float arrived = Time::time();
    EXPECT_LE(SqrDistanceXZ(b->transform().position(), b->escapeT->position()), 1.6f);
    EXPECT_EQ(b->navMeshAgent->speed, 0.0f);
    if (c.kill == Kill::WhileDancing) {
      // One second into the dance the bomber is shot. This death must neither stop nor restart the
      // countdown, so the same 3 s check applies as for the bomber left alone.
      Frames(60);
      Shoot(b, false);
      EXPECT_TRUE(b->isDeath);
    }
    ASSERT_TRUE(RunUntil([&] { return RaisedStartingWith("doSlowMotion") > 0; }, 5));
    // The blast goes off at the end of the frame its object was made in, 3 s after the arrival.
    EXPECT_NEAR(Time::time() - arrived, 3.0f, 2.5f / 60.0f);
    EXPECT_EQ(Raised("onCameraShake 2"), 1);
    EXPECT_TRUE(b->isDeath) << "the bomber stands inside its own blast";
    (void)blastsBefore;
  }
  // A bomber shot while dancing is then caught in its own blast as well. Counting that death twice
  // would push the total below zero.
  EXPECT_EQ(Enemy::enemyCount, 0);
}

TEST_F(EnemiesTest, PrisonerDiesFromAnyHitAndTheLevelIsLostInTheSameCall) {
  Floor();
  Prisoner* p =
      Spawn<Prisoner>({.prefab = "Prefabs/Prisoner", .at = {0, 0, 0}, .hasEscape = true, .escape = {0, 0, 10}});
  ASSERT_TRUE(p);
  Frames(2);
  const int enemies = Enemy::enemyCount;
  // No frame is stepped between the shot and the checks, so death, the lost level and the disabled
  // components must all happen inside this call.
  Shoot(p, false);
  EXPECT_TRUE(p->isDeath);
  EXPECT_EQ(Raised("onLevelCompleted false"), 1);
  EXPECT_FALSE(p->mAnimator->enabled());
  EXPECT_FALSE(p->navMeshAgent->enabled());
  EXPECT_FALSE(p->_outline->enabled());
  Shoot(p, true);
  // A second hit on the body must not report the loss again. The prisoner also stays out of the
  // enemy count and pays nothing into the level wallet.
  EXPECT_EQ(Raised("onLevelCompleted false"), 1);
  EXPECT_EQ(Enemy::enemyCount, enemies);
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 0);
}

TEST_F(EnemiesTest, FreedPrisonerRunsToItsFleePoint) {
  Floor();
  Prisoner* p =
      Spawn<Prisoner>({.prefab = "Prefabs/Prisoner", .at = {0, 0, 0}, .hasEscape = true, .escape = {0, 0, 10}});
  ASSERT_TRUE(p);
  Frames(2);
  EventManager::Fire_onPrisonerEscape();
  EXPECT_TRUE(p->mAnimator->GetBool("Run"));
  EventManager::Fire_onPrisonerEscape();  // a second release changes nothing
  // The distance is squared, so 0.5 means within about 0.7 units of the point.
  EXPECT_TRUE(RunUntil([&] { return SqrDistanceXZ(p->transform().position(), {0, 0, 10}) < 0.5f; }, 10));
  EXPECT_FALSE(p->isDeath);
}

TEST_F(EnemiesTest, TrainDrivesAlongItsForwardInGameTimeAndStandsStillDuringBulletTime) {
  Floor();
  auto prefab = Resources::Load<Prefab>("Prefabs/Train");
  ASSERT_TRUE(prefab);
  Train* straight = Prefab::Instantiate(*prefab, {-20, 0, -20}, Identity())->GetComponent<Train>();
  Train* turned = Prefab::Instantiate(*prefab, {20, 0, -20}, Euler(0, 90, 0))->GetComponent<Train>();
  ASSERT_TRUE(straight && turned);
  straight->speed = turned->speed = 5;
  // Sixty frames are one second, so at speed 5 the straight train goes from z = -20 to -15 and the
  // turned one from x = 20 to 25.
  Frames(60);
  EXPECT_NEAR(straight->transform().position().z, -20 + 5, 0.01f);
  EXPECT_NEAR(straight->transform().position().x, -20, 0.01f);
  // A turned train drives the way it faces (+X here).
  EXPECT_NEAR(turned->transform().position().x, 20 + 5, 0.01f);
  EXPECT_NEAR(turned->transform().position().z, -20, 0.01f);
  // Slow motion slows it.
  Time::setTimeScale(0.5f);
  // At half scale the same 60 frames hold only 0.5 s of game time, which adds 2.5 units and makes
  // 7.5 in total. The scale goes back to 1 before the next stretch is measured.
  Frames(60);
  Time::setTimeScale(1);
  EXPECT_NEAR(straight->transform().position().z, -20 + 7.5f, 0.01f);
  // The headshot sequence holds it where it stands.
  EXPECT_EQ(EventManager::onHeadshotBulletTimeBegin.count(), 2u);
  // The handler is called on this train directly, not through the event, so only the straight one
  // is held. A full second adds nothing, and after the end call another second adds 5, giving
  // 12.5.
  straight->onHeadshotBulletTimeBegin(nullptr, farshot::AimInfo{});
  Frames(60);
  EXPECT_NEAR(straight->transform().position().z, -20 + 7.5f, 0.01f);
  straight->onHeadshotBulletTimeEnd();
  Frames(60);
  EXPECT_NEAR(straight->transform().position().z, -20 + 12.5f, 0.01f);
}

TEST_F(EnemiesTest, CharacterWalkingIntoTheTrainDies) {
  Floor();
  auto prefab = Resources::Load<Prefab>("Prefabs/Train");
  // The quarter turn lays the train across both walking lines, x = 0 and x = -6, at z = 10,
  // between the starts at z = -6 and the goals at z = 20.
  Train* train = Prefab::Instantiate(*prefab, {0, 0, 10}, Euler(0, 90, 0))->GetComponent<Train>();
  ASSERT_TRUE(train);
  train->speed = 0;  // parked across the way
  Enemy* e = Spawn({.at = {0, 0, -6}, .route = {{0, 0, -6}, {0, 0, 20}}, .patrol = true});
  Prisoner* p =
      Spawn<Prisoner>({.prefab = "Prefabs/Prisoner", .at = {-6, 0, -6}, .hasEscape = true, .escape = {-6, 0, 20}});
  ASSERT_TRUE(e && p);
  e->waypointIndex = 1;  // walks straight into the train
  Frames(1);
  EventManager::Fire_onPrisonerEscape();
  ASSERT_TRUE(RunUntil([&] { return e->isDeath && p->isDeath; }, 20));
  // Which of the two touches the train last is not fixed, so either one may be the recorded agent.
  EXPECT_EQ(train->agent.get() == e || train->agent.get() == p, true);
  EXPECT_EQ(Raised("onEnemyCount 0"), 1);
  EXPECT_EQ(Raised("onLevelCompleted false"), 1);
  EXPECT_LT(e->transform().position().z, 10.0f);
}

}  // namespace enemies_test
