/*
 * Runs shipped enemies through patrol, alarm, firing, reload, death and the payments and haptics
 * that follow, all in simulated frames. A test poses a small scene or loads the raid scene, raises
 * the alarm on the event bus or delivers a hit directly, steps frames, then reads the enemies'
 * public fields and the lines the bus recorder kept. The enemy count, wallets and vibrator are
 * reached through static calls and outlast a single enemy, so tests compare against values read or
 * set beforehand. Where a test builds its own scene, the floor with its navigation mesh is laid
 * before an enemy is spawned on it.
 */
#include <algorithm>
#include <cmath>

#include "engine/platform/RecordingVibrator.h"
#include "game/core/Taptic.h"
#include "tests/game/actors/EnemiesFixture.h"

namespace enemies_test {

namespace {
// Records the game time of every shot an enemy fires (bulletCount going down).
struct ShotLog {
  Enemy* e;
  int last;
  std::vector<float> times;
  explicit ShotLog(Enemy* enemy) : e(enemy), last(enemy->bulletCount) {}
  // Call this once after each stepped frame: a shot is noticed as a drop since the previous call,
  // so two drops between calls would be logged as one.
  void Frame() {
    if (e->bulletCount < last) times.push_back(Time::time());
    // Updated on a rise as well, so a refill from 0 to 5 logs nothing and the next drop to 4 is
    // still seen.
    last = e->bulletCount;
  }
};
}  // namespace

// Watches checkOut for its edges over 40 s: the rising edge opens a pause and notes the waypoint,
// the falling edge closes it and yields its length. A pause still open when the loop ends is not
// judged.
TEST_F(EnemiesTest, PatrollingEnemyWalksBetweenItsWaypointsAndPausesTwoToFourWholeSeconds) {
  Floor();
  Player();
  Enemy* e = Spawn({.at = {-6, 0, 0}, .route = {{-6, 0, 0}, {6, 0, 0}}, .patrol = true});
  ASSERT_TRUE(e);
  std::vector<float> pauses;
  std::vector<int> reached;
  float pauseStart = -1;
  bool wasOut = false;
  for (int f = 0; f < 60 * 40; ++f) {
    Frames(1);
    if (e->checkOut && !wasOut) {
      pauseStart = Time::time();
      reached.push_back(e->waypointIndex);
      // The limit is a squared distance, so 4.05 allows about 2.01 units between the enemy and its
      // target; height is left out.
      EXPECT_LE(SqrDistanceXZ(e->transform().position(), e->patrolTarget), 4.05f);
      EXPECT_EQ(e->navMeshAgent->speed, 0.0f);
      EXPECT_EQ(e->currentState, "Idle");
    }
    if (!e->checkOut && wasOut) {
      pauses.push_back(Time::time() - pauseStart);
      EXPECT_EQ(e->currentState, "WalkIdle");
      EXPECT_FLOAT_EQ(e->navMeshAgent->speed, e->baseSpeed);
    }
    // Has to follow both edge checks; set any earlier, neither of them would see a change.
    wasOut = e->checkOut;
  }
  // The loops below would pass on empty lists, so three finished pauses are demanded first.
  ASSERT_GE(pauses.size(), 3u);
  for (float p : pauses) {
    const float whole = std::round(p);
    EXPECT_TRUE(whole >= 2 && whole <= 4) << p;
    // One and a half frames is 0.025 s: a pause of 3.017 s rounds to 3 and passes, one of 3.05 s
    // fails.
    EXPECT_NEAR(p, whole, 1.5f / 60.0f) << p;
  }
  // The waypoints take turns.
  for (size_t i = 1; i < reached.size(); ++i) EXPECT_NE(reached[i], reached[i - 1]);
  // The player's figure is an Agent but not an Enemy, so it adds nothing to the count.
  EXPECT_EQ(Enemy::enemyCount, 1);
  EXPECT_FALSE(e->isAttacking);
}

// Two patrolling and two standing enemies get the same alarm. The checks straight after it run
// without a frame in between, so they show that the switch to running happens inside the raise
// itself.
TEST_F(EnemiesTest, AlarmMakesEveryLivingEnemyRunToItsWaypointTurnAndFire) {
  Floor();
  TestPlayer* player = Player({0, 0, -20});
  std::vector<Enemy*> all = {
      Spawn({.at = {-10, 0, 5}, .route = {{-10, 0, 12}, {-4, 0, 12}}, .patrol = true}),
      Spawn({.at = {10, 0, 5}, .route = {{10, 0, 14}, {4, 0, 14}}, .patrol = true}),
      Spawn({.at = {-3, 0, 20}, .route = {{-8, 0, 10}, {0, 0, 8}, {3, 0, 3}}}),
      Spawn({.at = {6, 0, 22}, .route = {{12, 0, 8}, {0, 0, 0}}}),
  };
  for (Enemy* e : all) ASSERT_TRUE(e);
  Frames(30);
  // Drops what was raised while the enemies were set up and walking, so the count of four belongs
  // to the alarm alone.
  raised.clear();
  EventManager::Fire_onEnemyTrigger();
  EXPECT_EQ(RaisedStartingWith("OnScreenIndicatorActive"), 4);
  for (Enemy* e : all) {
    EXPECT_TRUE(e->isAttacking);
    EXPECT_TRUE(e->outline->enabled());
    EXPECT_FLOAT_EQ(e->navMeshAgent->speed, e->baseSpeed * 1.2f);
    EXPECT_TRUE(e->mAnimator->GetBool("Run"));
    EXPECT_EQ(e->currentState, "Run");
  }
  // A standing enemy heads for its first waypoint.
  EXPECT_EQ(all[2]->waypointIndex, 0);
  EXPECT_EQ(all[2]->patrolTarget, all[2]->waypoints[0]->position());

  // A second alarm changes nothing.
  const int index0 = all[0]->waypointIndex;
  EventManager::Fire_onEnemyTrigger();
  // The record is not cleared between the two alarms, so a repeated reaction would show as eight.
  EXPECT_EQ(RaisedStartingWith("OnScreenIndicatorActive"), 4);
  EXPECT_EQ(all[0]->waypointIndex, index0);

  // All four must be attacking in the same frame, so the slowest runner decides how long this
  // takes, up to 20 s of game time.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (Enemy* e : all)
          if (!e->isEnemyAttacking) return false;
        return true;
      },
      20));
  for (Enemy* e : all) {
    EXPECT_LE(SqrDistanceXZ(e->transform().position(), e->patrolTarget), 4.1f);
    // The agent has to leave the rotation alone from here on, or it would compete with the turn
    // towards the player.
    EXPECT_FALSE(e->navMeshAgent->updateRotation);
    EXPECT_FALSE(e->mAnimator->GetBool("Run"));
  }
  Frames(4 * 60);
  for (Enemy* e : all) {
    // Turned to the player's post (the turn tilts too, so compare headings).
    const Vec3 to = player->transform().position() - e->transform().position();
    EXPECT_LT(Angle(Vec3(e->transform().forward().x, 0, e->transform().forward().z), Vec3(to.x, 0, to.z)), 5.0f);
    EXPECT_LT(e->bulletCount, e->baseBullletCount);
    EXPECT_EQ(e->currentState, "Fire");
    // The IK pass looked at the player's head.
    Vec3 head;
    // The position is usable only once PlayerHead has succeeded, hence an assertion before the
    // distance is taken. TestPlayer publishes the head bone in its Awake.
    ASSERT_TRUE(Enemy::PlayerHead(head));
    EXPECT_LT(Distance(e->mAnimator->lookAt().position, head), 1e-3f);
  }
  // Only projectiles in play at this very moment are counted, while hits on the player add up over
  // the whole run.
  EXPECT_GT(CountNamed("Projectile"), 0);
  EXPECT_GT(player->hitsTaken, 0);
}

TEST_F(EnemiesTest, StandingEnemyRunsToWaypointZeroBeforeItFires) {
  Floor();
  Player();
  // Drawn indices vary; a standing enemy always goes to waypoint 0.
  for (int i = 0; i < 3; ++i) {
    // The three stand at x = -8, 0 and 8, each with waypoint 0 eight units away and two decoys
    // that an enemy following a drawn index would run to.
    Enemy* e = Spawn(
        {.at = {float(i * 8 - 8), 0, 10}, .route = {{float(i * 8 - 8), 0, 2}, {float(i * 8 - 4), 0, 14}, {0, 0, 20}}});
    ASSERT_TRUE(e);
  }
  Frames(2);
  EventManager::Fire_onEnemyTrigger();
  std::vector<Enemy*> all;
  Engine::Get().ForEachObject([&](GameObject& o) {
    if (Enemy* e = o.GetComponent<Enemy>()) all.push_back(e);
  });
  ASSERT_EQ(all.size(), 3u);
  for (int f = 0; f < 60 * 10; ++f) {
    Frames(1);
    for (Enemy* e : all) {
      EXPECT_EQ(e->waypointIndex, 0);
      // A magazine below its base count means the enemy has fired, and then it must be within
      // about 2.02 units of waypoint 0 (4.1 is squared). After a refill the counts are equal and
      // the check rests until the next shot.
      if (e->bulletCount < e->baseBullletCount)
        EXPECT_LE(SqrDistanceXZ(e->transform().position(), e->waypoints[0]->position()), 4.1f);
    }
  }
  for (Enemy* e : all) EXPECT_LT(e->bulletCount, e->baseBullletCount);
}

TEST_F(EnemiesTest, EnemyPausingAtAWaypointFiresAtOnceWithoutRunning) {
  Floor();
  Player();
  Enemy* e = Spawn({.at = {0, 0, 6}, .route = {{0, 0, 6}, {8, 0, 6}}, .patrol = true});
  ASSERT_TRUE(RunUntil([&] { return e->checkOut; }, 5));
  // Ten frames are well inside the shortest pause of two seconds, so the alarm still finds the
  // enemy pausing.
  Frames(10);
  const Vec3 at = e->transform().position();
  EventManager::Fire_onEnemyTrigger();
  // 0.2 s makes 13 steps, 12 plus one, so the shot has to come almost at once. The position check
  // below allows a drift of 0.1 units, since 0.01 is squared.
  ASSERT_TRUE(RunUntil([&] { return e->bulletCount < e->baseBullletCount; }, 0.2f));
  EXPECT_LT(SqrDistanceXZ(e->transform().position(), at), 0.01f);
}

TEST_F(EnemiesTest, FiveShotsTimeBetweenAttacksApartThenTwoSecondsOfReloadRefillingToFive) {
  Floor();
  Player();
  Enemy* e = Spawn({.at = {0, 0, 6}, .route = {{0, 0, 6}}});
  ASSERT_TRUE(e);
  e->timeBetweenAttacks = 0.6f;
  // Set by hand so the shot times can be worked out; the bullets in hand and the count a reload
  // refills to are separate fields and both need the 5.
  e->baseBullletCount = e->bulletCount = 5;
  EventManager::Fire_onEnemyTrigger();
  ShotLog shots(e);
  bool sawReload = false;
  float reloadSeenAt = -1;
  // Eight seconds hold the seven shots needed: if the first falls at t, the fifth comes at t +
  // 2.4, the sixth after the reload at t + 4.4 and the seventh at t + 5.0, give or take some
  // frames.
  for (int f = 0; f < 60 * 8; ++f) {
    Frames(1);
    shots.Frame();
    if (e->reload && !sawReload) {
      sawReload = true;
      reloadSeenAt = Time::time();
      EXPECT_EQ(e->bulletCount, 0);
      EXPECT_TRUE(e->mAnimator->GetBool("Reload"));
    }
    if (e->reload) EXPECT_EQ(e->bulletCount, 0);
  }
  ASSERT_GE(shots.times.size(), 7u);
  const float frame = 1.0f / 60.0f;
  for (int i = 1; i < 5; ++i) {
    const float gap = shots.times[size_t(i)] - shots.times[size_t(i - 1)];
    EXPECT_GE(gap, 0.6f - 1e-4f) << i;
    // Shots fall on frames, so a gap may run over by up to one frame, here to about 0.617 s, but
    // may not fall short; 1e-4 absorbs float rounding.
    EXPECT_LE(gap, 0.6f + frame + 1e-4f) << i;
  }
  // The reload starts with the fifth shot and lasts 2 s; the sixth follows as soon as it is over.
  EXPECT_NEAR(reloadSeenAt, shots.times[4], frame + 1e-4f);
  const float gap = shots.times[5] - shots.times[4];
  EXPECT_GE(gap, 2.0f - 1e-4f);
  EXPECT_LE(gap, 2.0f + 2 * frame + 1e-4f);
  EXPECT_EQ(e->baseBullletCount, 5);  // never a new random count
  // A one-way rule: the animator may show Reload only while the enemy's own flag is up.
  EXPECT_FALSE(e->mAnimator->GetBool("Reload") && !e->reload);
}

TEST_F(EnemiesTest, NoShotWhileHurtAnimationShowsOrAfterStop) {
  Floor();
  Player();
  enum class Hold { Hurt, Stopped };
  for (Hold hold : {Hold::Hurt, Hold::Stopped}) {
    Enemy* e = Spawn({.at = {float(hold == Hold::Hurt ? -4 : 4), 0, 6}, .route = {}});
    ASSERT_TRUE(e);
    e->timeBetweenAttacks = 0.6f;
    // Nineteen bullets at 0.6 s apart last more than ten seconds, so no reload can set in and be
    // mistaken for the hold.
    e->baseBullletCount = e->bulletCount = 19;
    // Called directly rather than raised on the bus, so the alarm of the second round does not
    // reach the first enemy again.
    e->onEnemyTrigger();
    ASSERT_TRUE(RunUntil([&] { return e->bulletCount < 19; }, 3));
    Frames(40);  // the pause after the shot is over
    // Read only now: 40 frames are 0.67 s, longer than the 0.6 s interval, so another shot may
    // have gone off in them.
    const int before = e->bulletCount;
    if (hold == Hold::Hurt) {
      for (int f = 0; f < 60; ++f) {
        // Restarted before each frame so the state cannot run out. The 60 frames watched are
        // longer than the firing interval, so an enemy not held back would shoot.
        e->mAnimator->Play("GetDamageAnimation");
        Frames(1);
        EXPECT_EQ(e->bulletCount, before) << "a shot while \"GetDamageAnimation\" shows";
      }
      // Once the state is left, the enemy fires again.
      EXPECT_TRUE(RunUntil([&] { return e->bulletCount < before; }, 3));
    } else {
      e->Stop();
      Frames(5 * 60);
      EXPECT_EQ(e->bulletCount, before) << "a shot after Stop";
      EXPECT_TRUE(e->enemyStopped);
      EXPECT_FALSE(e->navMeshAgent->enabled());
      EXPECT_EQ(e->mAnimator->speed, 0.0f);
    }
  }
  EXPECT_TRUE(log.empty() || log.size() == 2u);  // the two route-less enemies are reported, nothing else
}

TEST_F(EnemiesTest, EveryHitKillsAndPaysThePurses) {
  Floor();
  struct Case {
    const char* name;
    bool head;
    int levelWallet, headshotWallet, successes;
  };
  const Case cases[] = {{"body hit", false, 100, 0, 0}, {"head hit", true, 100, 50, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With an argument the call sets the wallet, without one it reads it; zeroing keeps the first
    // case's pay out of the second.
    farshot::UpgradeManager::Level_Wallet(0);
    farshot::UpgradeManager::Headshot_Wallet(0);
    raised.clear();
    Enemy* e = Spawn({.at = {0, 0, 0}, .route = {{0, 0, 0}}});
    ASSERT_TRUE(e);
    Frames(1);
    // Read after the spawn, so the case does not depend on how many enemies earlier rounds left
    // alive.
    const int count = Enemy::enemyCount;
    Shoot(e, c.head);
    EXPECT_TRUE(e->isDeath);
    EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), c.levelWallet);
    EXPECT_EQ(farshot::UpgradeManager::Headshot_Wallet(), c.headshotWallet);
    EXPECT_EQ(Raised("onSuccess"), c.successes);
    EXPECT_EQ(Raised("onHitMarker"), 1);
    EXPECT_EQ(Raised("onEnemyCount " + std::to_string(count - 1)), 1);
    EXPECT_EQ(Enemy::enemyCount, count - 1);
    // The head counts as a body part now; the weapon drops free with its collider on.
    EXPECT_TRUE(e->head()->CompareTag(farshot::Tags::DamageCollider));
    ASSERT_TRUE(e->WeaponContainer);
    EXPECT_EQ(e->WeaponContainer->transform().parent(), nullptr);
    EXPECT_TRUE(e->weaponMesh->enabled());
    // A dead enemy ignores further hits.
    Shoot(e, true);
    EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), c.levelWallet);
    EXPECT_EQ(farshot::UpgradeManager::Headshot_Wallet(), c.headshotWallet);
    EXPECT_EQ(Raised("onHitMarker"), 1);
  }
}

TEST_F(EnemiesTest, AHeadHitGivesOneMediumHapticPulseAndABodyHitNone) {
  Floor();
  auto vibrator = std::make_shared<engine::RecordingVibrator>(true, 26);
  engine::Vibrator::Set(vibrator);
  farshot::AndroidTaptic::Forget();
  Enemy* body = Spawn({.at = {0, 0, 0}, .route = {{0, 0, 0}}});
  Enemy* head = Spawn({.at = {3, 0, 0}, .route = {{3, 0, 0}}});
  ASSERT_TRUE(body && head);
  Frames(1);
  Shoot(body, false);
  // The body goes first because the recorder keeps its pulses: an empty list here speaks for the
  // body hit, and the list below for the head hit alone.
  EXPECT_TRUE(vibrator->pulses().empty());
  Shoot(head, true);
  using P = engine::RecordingVibrator::Pulse;
  // Comparing the whole list also rules out a second pulse. The literals pin the duration 40 and
  // amplitude 120 themselves, where the later haptic test takes them from the AndroidTaptic
  // constants.
  EXPECT_EQ(vibrator->pulses(), (std::vector<P>{{engine::RecordingVibrator::Kind::OneShot, 40, 120}}));
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
}

TEST_F(EnemiesTest, DeadEnemyAlarmedLaterShowsItsIndicatorButTheOutlineGoesOffAndItNeverFires) {
  Floor();
  Player();
  Enemy* e = Spawn({.at = {0, 0, 4}, .route = {{0, 0, 4}}});
  Frames(2);
  Shoot(e, false);
  const Vec3 at = e->transform().position();
  // The handler outlives the enemy's death: it still raises the indicator and switches the outline
  // on, and the next frame takes the outline away. Hence a check on each side of a single frame.
  EventManager::Fire_onEnemyTrigger();
  EXPECT_EQ(RaisedStartingWith("OnScreenIndicatorActive"), 1);
  EXPECT_TRUE(e->outline->enabled());
  Frames(1);
  EXPECT_FALSE(e->outline->enabled());
  const int bullets = e->bulletCount;
  Frames(3 * 60);
  EXPECT_EQ(e->bulletCount, bullets);
  EXPECT_LT(SqrDistanceXZ(e->transform().position(), at), 0.01f);
  EXPECT_EQ(CountNamed("Projectile"), 0);
}

TEST_F(EnemiesTest, EnemyCountCountsTargetsAndBombersButNeverPrisoners) {
  Floor();
  Enemy* soldier = Spawn({.at = {-6, 0, 0}, .route = {{-6, 0, 0}}});
  Enemy* target = Spawn(
      {.prefab = "Prefabs/Target", .at = {0, 0, 0}, .route = {{0, 0, 0}}, .hasEscape = true, .escape = {0, 0, 30}});
  Enemy* bomber = Spawn(
      {.prefab = "Prefabs/Bomber", .at = {6, 0, 0}, .route = {{6, 0, 0}}, .hasEscape = true, .escape = {6, 0, 30}});
  // Spawned as a plain Agent, for which Spawn leaves out the route and patrol fields.
  Agent* prisoner = Spawn<Agent>({.prefab = "Prefabs/Prisoner", .at = {12, 0, 0}});
  ASSERT_TRUE(soldier && target && bomber && prisoner);
  EXPECT_EQ(Enemy::enemyCount, 3);
  Shoot(prisoner, false);
  EXPECT_EQ(Enemy::enemyCount, 3);
  EXPECT_EQ(RaisedStartingWith("onEnemyCount"), 0);
  Shoot(target, false);
  Shoot(bomber, true);
  EXPECT_EQ(Enemy::enemyCount, 1);
  Shoot(soldier, false);
  EXPECT_EQ(Enemy::enemyCount, 0);
  const std::vector<std::string> counts = [&] {
    std::vector<std::string> out;
    for (auto& r : raised)
      if (r.rfind("onEnemyCount", 0) == 0) out.push_back(r);
    return out;
  }();
  // The order matters, as each kill reports the count it leaves: 2 after the target, 1 after the
  // bomber, 0 after the soldier.
  EXPECT_EQ(counts, (std::vector<std::string>{"onEnemyCount 2", "onEnemyCount 1", "onEnemyCount 0"}));
  // Three kills pay; the prisoner does not.
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 300);
  // Only the bomber was hit in the head, hence a single 50. Neither wallet is zeroed in this test,
  // so both are expected to start at 0.
  EXPECT_EQ(farshot::UpgradeManager::Headshot_Wallet(), 50);
}

}  // namespace enemies_test

namespace enemies_test {

// The shipped raid scene's test layout, headless: the guards patrol, and one alarm sends every one of
// them to its waypoint, turns it to the post and makes it fire.
TEST_F(EnemiesTest, RaidSceneGuardsPatrolAndAnswerTheAlarm) {
  ASSERT_TRUE(DataLoader::LoadScene(FARSHOT_CONTENT_DIR "/Scenes/Game_Main_Raid.json"));
  std::vector<Enemy*> guards;
  Engine::Get().ForEachObject([&](GameObject& o) {
    if (Enemy* e = o.GetComponent<Enemy>()) guards.push_back(e);
  });
  ASSERT_GE(guards.size(), 4u);
  EXPECT_EQ(Enemy::enemyCount, static_cast<int>(guards.size()));
  // The patrolling guards walk their routes (a first pause lasts up to 4 s); the others stand.
  std::vector<Vec3> start;
  std::vector<float> farthest(guards.size(), 0.0f);
  for (Enemy* e : guards) start.push_back(e->transform().position());
  for (int f = 0; f < 8 * 60; ++f) {
    Frames(1);
    for (size_t i = 0; i < guards.size(); ++i)
      farthest[i] = std::max(farthest[i], SqrDistanceXZ(guards[i]->transform().position(), start[i]));
  }
  int patrolling = 0;
  for (size_t i = 0; i < guards.size(); ++i) {
    SCOPED_TRACE(guards[i]->name());
    patrolling += guards[i]->Patrol;
    // Both limits are squared: a patrolling guard must have got more than 2 units from its start,
    // a standing one less than 0.1.
    if (guards[i]->Patrol)
      EXPECT_GT(farthest[i], 4.0f);
    else
      EXPECT_LT(farthest[i], 0.01f);
  }
  EXPECT_GE(patrolling, 2);
  EventManager::Fire_onEnemyTrigger();
  // The record is not cleared before the alarm, so an indicator raised during loading or patrol
  // would spoil this count too.
  EXPECT_EQ(RaisedStartingWith("OnScreenIndicatorActive"), static_cast<int>(guards.size()));
  std::vector<int> shots(guards.size(), 0);
  std::vector<int> last;
  for (Enemy* e : guards) last.push_back(e->bulletCount);
  for (int f = 0; f < 8 * 60; ++f) {
    Frames(1);
    for (size_t i = 0; i < guards.size(); ++i) {
      // Drops are counted frame by frame because a refill hides shots from a comparison of start
      // and end: 5 down to 0 and back to 5 is five shots and no difference.
      shots[i] += guards[i]->bulletCount < last[i];
      last[i] = guards[i]->bulletCount;
    }
  }
  for (size_t i = 0; i < guards.size(); ++i) {
    Enemy* e = guards[i];
    SCOPED_TRACE(e->name());
    EXPECT_TRUE(e->isEnemyAttacking);
    EXPECT_GE(shots[i], 2);
    EXPECT_LE(SqrDistanceXZ(e->transform().position(), e->patrolTarget), 4.1f);
  }
  EXPECT_GT(CountNamed("Projectile"), 0);
  // Recording began in SetUp, so a warning or error from loading the scene fails the test as well,
  // with its own text.
  for (const auto& m : log) ADD_FAILURE() << m;
}

// A head hit gives a medium haptic pulse on the enemy's damage step; a body hit none.
TEST_F(EnemiesTest, AHeadHitGivesAMediumHapticPulse) {
  Floor();
  auto vibrator = std::make_shared<engine::RecordingVibrator>();
  engine::Vibrator::Set(vibrator);
  farshot::AndroidTaptic::Forget();
  using Pulse = engine::RecordingVibrator::Pulse;
  const Pulse medium{engine::RecordingVibrator::Kind::OneShot, int(farshot::AndroidTaptic::MediumDuration),
                     farshot::AndroidTaptic::MediumAmplitude};
  for (bool head : {false, true}) {
    // Emptied each round, so the list compared below holds the pulses of this hit only.
    vibrator->Clear();
    Enemy* e = Spawn({.at = {0, 0, 0}, .route = {{0, 0, 0}}});
    ASSERT_TRUE(e);
    Frames(1);
    Shoot(e, head);
    EXPECT_EQ(vibrator->pulses(), head ? std::vector<Pulse>{medium} : std::vector<Pulse>{}) << head;
  }
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
}

}  // namespace enemies_test
