/*
 * Plays scripted touches against the soldier on a 1/60 s clock and reads the outcome from the
 * trace of raised events, the target's hit counter and the player's own fields. AimAt writes the
 * aim record directly, so the test decides what a shot hits and no ray is cast. Press, Move and
 * Release only queue input, so their effects show after the next Frames call. Counts are totals
 * since the start of the test or the last raised.clear(), whereas the order of events is checked
 * by index.
 */
#include "SoldierFixture.h"
#include "engine/anim/Animator.h"
#include "game/player/Bullet.h"

using namespace farshot;

TEST_F(SoldierTest, ATapOfAFifthOfASecondClosesTheScopeWithoutFiring) {
  AimAt(body);
  // The press is handled in the first frame and the release in the thirteenth, so they lie twelve
  // steps, exactly 0.2 s, apart.
  Touch(12);  // released 0.2 s after the scope opened: not more than 0.2 s
  EXPECT_EQ(Count("onAim true"), 1u);
  EXPECT_EQ(raised.back(), "onAim false");
  EXPECT_EQ(Count("onPlayerShoot true"), 0u);
  EXPECT_EQ(target->hits, 0);
  Touch(13);  // a little longer: one shot
  EXPECT_EQ(Count("onPlayerShoot true"), 1u);
  EXPECT_EQ(target->hits, 1);
  // The magazine starts with 4 rounds, so 3 shows that the tap cost none.
  EXPECT_EQ(player->ammoCount, 3);
}

TEST_F(SoldierTest, AReleaseWithinTheCoolDownWithTheScopeOpenDoesNothing) {
  AimAt(body);
  EXPECT_EQ(Player_Soldier::Current(), player);
  Press();
  // The scope opens in the first of these frames, so 11 steps (0.18 s) have passed here and 13
  // (0.22 s) after the next two, one reading on each side of the 0.2 s limit.
  Frames(12);
  EXPECT_FALSE(player->readyForShot());  // still a tap
  Frames(2);
  EXPECT_TRUE(player->readyForShot());
  Release();
  Frames(1);
  ASSERT_EQ(Count("onPlayerShoot true"), 1u);
  EXPECT_FALSE(player->readyForShot());
  Touch(20);  // 0.35 s after the shot (its recoil is over, the scope still open)
  EXPECT_TRUE(player->isAiming);
  EXPECT_EQ(Count("onPlayerShoot true"), 1u);
  // This release comes 41 frames after the previous one and 62 after the shot, about 1.03 s.
  Touch(40);  // now more than 0.9 s since the shot
  EXPECT_EQ(Count("onPlayerShoot true"), 2u);
}

TEST_F(SoldierTest, ThePointerUpTable) {
  // The flags are the state at the moment of release, and shoots is the expected outcome. The
  // first five rows differ in what blocks the shot, and only the sniper with nothing in the way
  // fires.
  struct Case {
    const char* name;
    bool dead, aiming, machineGun, tap, coolingDown;
    bool shoots;
  };
  const Case cases[] = {
      {"dead", true, true, false, false, false, false},
      {"not aiming", false, false, false, false, false, false},
      {"machine gun", false, true, true, false, false, false},
      {"tap", false, true, false, true, false, false},
      {"sniper ready", false, true, false, false, false, true},
      {"cooling down", false, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player_Soldier* p = Spawn("Prefabs/Player", {5, 0, 0})->GetComponent<Player_Soldier>();
    if (c.machineGun) p->weapon()->weaponType = WeaponType::MachineGun;  // the table reads the weapon's type only
    Frames(1);
    AimAt(body);
    p->isDeath = c.dead;
    if (c.aiming) p->onAim(true);
    // Pretends that a shot was just fired. The 20 frames that follow add only 0.33 s, which is
    // still inside the 0.9 s cool-down.
    if (c.coolingDown) p->snipershootTime = engine::Time::time();
    // The tap is timed from the opening of the scope, not from the press: 20 frames make 0.33 s,
    // while the tap row goes on with no time passed at all.
    if (!c.tap) Frames(20);
    raised.clear();
    // The handlers are called directly, so the press belongs to this row's player and does not go
    // through the input queue.
    p->onPointerDown({});
    p->onPointerUp({});
    EXPECT_EQ(Count("onPlayerShoot true"), c.shoots ? 1u : 0u);
    // A release that does not shoot closes the scope, and this holds for the dead, not aiming,
    // machine gun and tap rows. The cool-down is the exception, where the release leaves the scope
    // as it is.
    const bool closes = !c.shoots && !c.coolingDown;
    EXPECT_EQ(Count("onAim false"), closes ? 1u : 0u);
    EXPECT_FALSE(p->isPointerDown);
    p->isDeath = false;
    engine::GameObject::Destroy(&p->gameObject());
    Frames(1);
  }
}

TEST_F(SoldierTest, APlainShotThatEmptiesTheMagazineStartsRecoilBoltAndReloadTogether) {
  UpgradeManager::Magazine_Capacity(1);
  UpgradeManager::Reload_Speed(2.0f);
  player->ammoCount = 1;
  AimAt(nullptr);  // nothing under the crosshair
  Touch(20);
  const long empty = IndexOf("onAmmoCountChange 0");
  // IndexOf gives -1 when the entry is absent, so this must hold before the index is cast to
  // size_t below.
  ASSERT_GE(empty, 0);
  EXPECT_EQ(raised[size_t(empty) + 1], "onReloadStatus true");  // in the same step
  // The payloads report a miss, because AimAt(nullptr) left the record without a target.
  EXPECT_EQ(Count("onPlayerShoot false"), 1u);
  EXPECT_EQ(Count("onAttack none"), 1u);
  EXPECT_EQ(Count("onCameraShake 0.2"), 1u);
  EXPECT_TRUE(player->isRepulsing);
  EXPECT_TRUE(player->isReloading());
  Frames(24);  // the bolt action tilts the camera 0.4 s after the shot
  EXPECT_EQ(player->reloadV, engine::Vec3(0, 0, 10));
  // At 36 frames, 0.6 s after the shot, the tilt has gone back to zero.
  Frames(12);
  EXPECT_EQ(player->reloadV, engine::Vec3(0.0f));
}

TEST_F(SoldierTest, AReloadTakesOneAndAHalfSecondsPlusTheStoredReloadSpeed) {
  engine::Animator* anim = player->gameObject().GetComponent<engine::Animator>();
  // The stored value is the length of the second phase in seconds: 2.5 ends the reload 4.0 s after
  // the shot, and 1.0 ends it after 2.5 s.
  for (float stored : {2.5f, 1.0f}) {
    SCOPED_TRACE(stored);
    UpgradeManager::Reload_Speed(stored);
    UpgradeManager::Magazine_Capacity(5);
    // With a single round left, the next shot empties the magazine and so starts the reload.
    player->ammoCount = 1;
    AimAt(body);
    Touch(20);
    ASSERT_TRUE(player->isReloading());
    const float shotAt = player->snipershootTime;
    ASSERT_TRUE(FramesUntil([&] { return anim->GetBool("Reload"); }, 200));
    // The tolerance is a little over one frame (0.0167 s), since a change can only be seen at a
    // frame's end.
    EXPECT_NEAR(engine::Time::time() - shotAt, 1.5f, 0.02f);
    EXPECT_GE(IndexOf("onReloadSpeed " + std::string(stored == 1.0f ? "1" : "2.5")), 0);
    ASSERT_TRUE(FramesUntil([&] { return !player->isReloading(); }, 400));
    EXPECT_NEAR(engine::Time::time() - shotAt, 1.5f + stored, 0.02f);
    EXPECT_EQ(player->ammoCount, 5);
    EXPECT_EQ(raised.back(), "onReloadStatus false");
    EXPECT_FALSE(anim->GetBool("Reload"));
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
    EXPECT_FALSE(player->isAiming);  // the reload closed the scope after 1 s
    raised.clear();
  }
}

TEST_F(SoldierTest, TheScopeClosesEightTenthsOfASecondAfterTheRecoilUnlessTheFingerIsDown) {
  AimAt(body);
  Touch(20);
  ASSERT_TRUE(player->isRepulsing);
  ASSERT_TRUE(FramesUntil([&] { return !player->isRepulsing; }, 60));
  const float recoilOver = engine::Time::time();
  EXPECT_LT(recoilOver - player->snipershootTime, 0.45f);
  ASSERT_TRUE(FramesUntil([&] { return !player->isAiming; }, 120));
  EXPECT_NEAR(engine::Time::time() - recoilOver, 0.8f, 1.5f / 60);

  // A touch during the grace period keeps it open.
  CoolDown();
  Touch(20);
  ASSERT_TRUE(FramesUntil([&] { return !player->isRepulsing; }, 60));
  // The press comes 0.17 s into the 0.8 s grace and is held for 80 frames (1.33 s), well past the
  // moment when the scope would have closed.
  Frames(10);
  Press();
  Frames(80);
  EXPECT_TRUE(player->isAiming);
  Release();
  Frames(1);
}

TEST_F(SoldierTest, TheMachineGunWarmsUpForSixTenthsThenFiresEveryTenth) {
  // The weapon follows from this setting when a player is spawned, so the fixture's player is
  // replaced after the setting is written.
  engine::Prefs::SetInt("Weapon", 3);
  engine::GameObject::Destroy(&player->gameObject());
  Frames(1);
  player = Spawn("Prefabs/Player")->GetComponent<Player_Soldier>();
  Frames(1);
  // The new player did not exist when the fixture raised this event, so it is raised again to
  // allow aiming.
  EventManager::Fire_onTargetActive(true);
  ASSERT_EQ(player->weapon()->Weapon_Type(), WeaponType::MachineGun);
  AimAt(body);
  raised.clear();
  Press();
  // The queued press is handled in the next frame, so the warm-up is timed from there.
  const float start = engine::Time::time() + 1.0f / 60;
  std::vector<float> shots;
  for (int i = 0; i < 60; ++i) {  // held for 1 s
    const int before = target->hits;
    Frames(1);
    if (target->hits > before) shots.push_back(engine::Time::time() - start);
  }
  ASSERT_GE(shots.size(), 3u);
  EXPECT_GT(shots[0], 0.6f);
  // The first shot may come up to one 0.1 s interval after the warm-up, plus 2.5 frames, so by
  // about 0.74 s.
  EXPECT_LT(shots[0], 0.6f + 0.1f + 2.5f / 60);
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 0.1f - 1e-4f);
    // A shot that falls due between two frames waits for the next one, so a gap may exceed 0.1 s
    // but not reach 0.125 s.
    EXPECT_LT(shots[i] - shots[i - 1], 0.1f + 1.5f / 60);
  }
  EXPECT_EQ(Count("onCameraShake 1"), shots.size());
  // Machine gun fire shows up as hits and camera shakes only: it raises no onPlayerShoot and uses
  // no rounds.
  EXPECT_EQ(Count("onPlayerShoot true"), 0u);
  EXPECT_EQ(player->ammoCount, 4);
  Release();
  Frames(1);
  EXPECT_FALSE(player->machineGunAttacking);
  const int hits = target->hits;
  Frames(30);
  EXPECT_EQ(target->hits, hits);
}

TEST_F(SoldierTest, EveryHitCostsTenHitPointsButNoneDuringBulletTime) {
  const float full = player->CurrentHP;
  AttackDef hit;
  hit.damage = 55;
  player->GetDamage(hit);
  // GetDamage overwrites the caller's attack: 55 goes in, and the 10 that is really taken comes
  // back.
  EXPECT_FLOAT_EQ(hit.damage, 10.0f);
  EXPECT_FLOAT_EQ(player->CurrentHP, full - 10);
  EXPECT_EQ(Count("onPlayerGetDamage 10"), 1u);
  EXPECT_EQ(Count("onCameraShake 0.4"), 1u);

  AimAt(head);
  Touch(20);  // the first headshot of the level
  ASSERT_TRUE(player->_headshotRoutineRunning);
  AttackDef during;
  during.damage = 55;
  player->GetDamage(during);
  // During the sequence the attack is not even rewritten, so it still holds 55.
  EXPECT_FLOAT_EQ(during.damage, 55.0f);
  EXPECT_FLOAT_EQ(player->CurrentHP, full - 10);
  EXPECT_EQ(Count("onPlayerGetDamage 10"), 1u);
}

TEST_F(SoldierTest, TheFirstHeadshotPlaysTheBulletTimeAndLaterOnesArePlainShots) {
  AimAt(head);
  Touch(20);
  ASSERT_EQ(Count("onHeadshotBulletTimeBegin Bullet Target"), 1u);
  EXPECT_EQ(target->hits, 0);  // the hit waits for the bullet
  // The round is spent when the sequence ends, not at the release, so the count is still 4 here
  // and 3 further down.
  EXPECT_EQ(player->ammoCount, 4);
  ASSERT_TRUE(FramesUntil([&] { return target->hits == 1; }, 1200));
  EXPECT_TRUE(target->lastWasBulletTime);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Count("onPlayerShoot true"), 0u);
  ASSERT_TRUE(FramesUntil([&] { return Count("onHeadshotBulletTimeEnd") == 1; }, 120));
  const long end = IndexOf("onHeadshotBulletTimeEnd");
  EXPECT_EQ(raised[size_t(end) + 1], "onAim false");
  EXPECT_EQ(raised[size_t(end) + 2], "onPlayerShoot true");  // counted after the sequence
  EXPECT_EQ(player->ammoCount, 3);

  CoolDown();
  Touch(20);  // a second headshot: a plain shot on the head collider
  EXPECT_EQ(Count("onHeadshotBulletTimeBegin Bullet Target"), 1u);
  EXPECT_EQ(target->hits, 2);
  EXPECT_FALSE(target->lastWasBulletTime);
  EXPECT_EQ(Count("onPlayerShoot true"), 2u);
}

TEST_F(SoldierTest, AHeadshotWithTheLastRoundReloadsOnlyAfterTheSequence) {
  player->ammoCount = 1;
  AimAt(head);
  Touch(20);
  ASSERT_TRUE(player->_headshotRoutineRunning);
  EXPECT_FALSE(player->isReloading());
  ASSERT_TRUE(FramesUntil([&] { return Count("onHeadshotBulletTimeEnd") == 1; }, 1500));
  // FramesUntil tests after each single frame, so the reload has begun in the very frame that
  // ended the sequence.
  EXPECT_TRUE(player->isReloading());
  EXPECT_EQ(raised.back(), "onReloadStatus true");
}

TEST_F(SoldierTest, DeathLosesTheLevelAndFreezesTheAimButNotThePosition) {
  AttackDef hit;
  // Each hit costs 10 whatever damage it carries, so nine leave the player alive and the tenth
  // kills.
  for (int i = 0; i < 9; ++i) player->GetDamage(hit);
  EXPECT_FALSE(player->isDeath);
  raised.clear();
  player->GetDamage(hit);
  ASSERT_TRUE(player->isDeath);
  ASSERT_GE(raised.size(), 3u);
  const long death = IndexOf("onPlayerDeath");
  ASSERT_GE(death, 0);
  EXPECT_EQ(raised[size_t(death) + 1], "onAim false");
  EXPECT_EQ(raised[size_t(death) + 2], "onLevelCompleted false");
  player->GetDamage(hit);  // nothing more once dead
  EXPECT_EQ(Count("onPlayerGetDamage 10"), 1u);

  const engine::Quat aim = CamStickControl::AimRot;
  Press();
  Frames(1);
  // A long drag from the press point, which must not turn a dead player's aim.
  Move(900, 1800);
  Frames(5);
  EXPECT_EQ(CamStickControl::AimRot, aim);
  player->transform().SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(Player_Soldier::Pos, engine::Vec3(1, 2, 3));
  Release();
  Frames(1);
  // Letting go still raises the closing of the scope, as in the dead row of the pointer-up table.
  EXPECT_EQ(raised.back(), "onAim false");
}
