/*
 * Drives a marksman through touches, aim events and frames, and checks what they do to his angles,
 * his scope and the camera that follows him. A drag changes liveEuler; the next frames carry that
 * into the body's rotation and into the static targets that the camera rig reads. Queued touches
 * are checked after a frame, while events and joystick reports act at once, which is why some
 * checks follow Frames and others don't. The tests also lean on the fixture's log of raised
 * events, where order and number matter.
 */
#include "SoldierFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/player/SkinObj.h"

using namespace farshot;

TEST_F(SoldierTest, CreationLoadsTheMagazineAttachesTheActiveWeaponAndAnnouncesTheLevel) {
  // The ammunition must be announced directly before the level start, with no event between, so
  // neighbouring log positions are compared.
  EXPECT_EQ(IndexOf("onAmmoCountChange 4"), IndexOf("onLevelStarted") - 1);
  EXPECT_EQ(player->ammoCount, 4);
  ASSERT_NE(player->weapon(), nullptr);
  EXPECT_EQ(player->weapon()->Weapon_Type(), WeaponType::Sniper);
  EXPECT_EQ(player->weapon()->transform().parent(), player->skinObj()->weaponSocket.get());
  EXPECT_EQ(Agent::Player.get(), player);
  ASSERT_NE(Player_Soldier::headerT.get(), nullptr);
  EXPECT_EQ(Player_Soldier::headerT->gameObject().name(), "Head");
  // The head counts as a body part, and the marksman's own colliders never stop his aim ray.
  for (const auto& c : player->ragdollColliders()) {
    EXPECT_FALSE(c->CompareTag("Head"));
    EXPECT_FALSE(c->isTrigger());
    EXPECT_EQ(engine::LayerMask::LayerToName(c->gameObject().layer()), "shootCollider");
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SoldierTest, TheMachineGunOfTheCatalogueIsAttachedWhenItIsTheStoredWeapon) {
  // Has to be stored before the spawn, since the weapon is chosen at creation.
  engine::Prefs::SetInt("Weapon", 3);
  Player_Soldier* other = Spawn("Prefabs/Player")->GetComponent<Player_Soldier>();
  ASSERT_NE(other->weapon(), nullptr);
  EXPECT_EQ(other->weapon()->Weapon_Type(), WeaponType::MachineGun);
  EXPECT_EQ(Agent::Player.get(), other);
}

TEST_F(SoldierTest, Dragging200ReferencePixelsUpTurnsTheAimUpByTenDegrees) {
  EventManager::Fire_onTargetActive(false);          // no scope: the designer's sensitivity of 1, no sway
  CanvasRatio::ratioX = CanvasRatio::ratioY = 2.0f;  // a 540 x 960 screen
  Press(540, 900);
  Frames(1);
  ASSERT_TRUE(player->isPointerDown);
  ASSERT_FALSE(player->isAiming);
  Move(540, 1000);  // 100 screen pixels = 200 reference pixels
  Frames(1);
  // 200 reference pixels at sensitivity 1 give 10 degrees, 0.05 for each pixel; looking up is
  // negative.
  EXPECT_NEAR(player->liveEuler.x, -10.0f, 1e-4f);
  Move(590, 1000);  // and 100 reference pixels to the right
  Frames(1);
  EXPECT_NEAR(player->liveEuler.y, 5.0f, 1e-4f);
  Release(590, 1000);
  Frames(1);
  // Touching again continues from there: the aim is the cached angles plus the new drag.
  Press(100, 100);
  Frames(1);
  Move(100, 50);
  Frames(1);
  // 50 screen pixels down are 100 reference pixels or +5 degrees, added to the cached -10; the yaw
  // keeps its 5.
  EXPECT_NEAR(player->liveEuler.x, -5.0f, 1e-4f);
  EXPECT_NEAR(player->liveEuler.y, 5.0f, 1e-4f);
  // The body looks up never: its pitch is clamped to [0, 30] while aiming.
  EventManager::Fire_onAim(true);
  Frames(1);
  EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(player->playerRot.x, 0.0f, 1e-5f);
}

TEST_F(SoldierTest, TheAimStaysWithinItsLimitsWithTheSwayAdded) {
  Press(540, 900);
  Frames(1);
  ASSERT_TRUE(player->isAiming);
  float swayMax = 0;
  const float moves[][2] = {{540, 1920}, {1080, 1920}, {0, 0}, {1080, 0}, {0, 1920}, {540, 900}};
  for (const auto& m : moves) {
    Move(m[0] * 5, m[1] * 5);  // far past the limits
    // Forty frames at each point let the sway change while the aim is pinned to a limit, where an
    // addition after the clamp would push it over.
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      swayMax = std::max({swayMax, std::abs(player->noisedeltaX), std::abs(player->noisedeltaY)});
      EXPECT_LE(std::abs(player->liveEuler.x), player->maxX + 1e-4f);
      EXPECT_LE(std::abs(player->liveEuler.y), player->maxY + 1e-4f);
    }
  }
  // Guards the loop above: with a sway of 0 the limits would hold without testing the sum.
  EXPECT_GT(swayMax, 0.0f);  // the sway grew meanwhile
  Release();                 // a shot: the scope closes after the recoil and its grace period
  ASSERT_TRUE(FramesUntil([&] { return !player->isAiming; }, 120));
  Frames(1);
  EXPECT_EQ(player->noisedeltaX, 0.0f);  // the scope closed: the sway is reset
  EXPECT_EQ(player->noisedeltaY, 0.0f);
}

TEST_F(SoldierTest, OpeningAndClosingTheScopeSetsSensitivityAndPose) {
  engine::Animator* anim = player->gameObject().GetComponent<engine::Animator>();
  EventManager::Fire_onAim(true);
  EXPECT_FLOAT_EQ(player->sensivity, 0.65f);
  EXPECT_TRUE(anim->GetBool("isAiming"));
  EXPECT_TRUE(player->readyToFire);
  player->liveEuler = {5, 20, 0};
  Frames(1);
  EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 1e-3f);
  EventManager::Fire_onAim(false);
  EXPECT_FLOAT_EQ(player->sensivity, 1.0f);
  EXPECT_FALSE(anim->GetBool("isAiming"));
  // Closing turns the body back to its resting yaw of 165 at once, without a frame, although the
  // aim stood at 20.
  EXPECT_NEAR(player->transform().eulerAngles().y, 165.0f, 1e-3f);
  EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(SoldierTest, TheCameraFollowsTheSmoothedAimAndTheOffsets) {
  player->liveEuler = {-8, 30, 0};
  // Two smoothings follow each other: AimRot nears the wanted angles and the rig nears AimRot, so
  // the rig gets the wider tolerance.
  Frames(120);
  EXPECT_LT(engine::Angle(CamStickControl::AimRot, engine::Euler(-8, 30, 0)), 0.01f);
  EXPECT_LT(engine::Angle(rig->transform().rotation(), engine::Euler(-8, 30, 0)), 0.05f);
  // This offset isn't smoothed: one frame carries it over whole.
  player->repulseEulerDelta = {-3, 1, 0};
  Frames(1);
  EXPECT_EQ(CamStickControl::RotDiff, engine::Vec3(-3, 1, 0));
}

TEST_F(SoldierTest, TheSecondaryButtonClosesTheScope) {
  EventManager::Fire_onAim(true);
  engine::InputSystem::QueueSecondaryPress();
  Frames(1);
  EXPECT_FALSE(player->isAiming);
  EXPECT_EQ(raised.back(), "onAim false");
}

TEST_F(SoldierTest, TheScenesJoystickDrivesThePlayerAndTheRelayStandsAside) {
  // The player looks for a joystick when he is created, so the old one goes and the joystick
  // exists before the new one is spawned.
  engine::GameObject::Destroy(&player->gameObject());
  auto* j = engine::GameObject::Create("Joystick")->AddComponent<TarnGames::EasyJoystick>();
  Frames(1);
  player = Spawn("Prefabs/Player")->GetComponent<Player_Soldier>();
  Frames(1);
  ASSERT_EQ(player->joystick.get(), j);
  EXPECT_FALSE(j->showJoystick);
  Press();  // the relay no longer reacts: only the joystick's reports count
  Frames(1);
  EXPECT_FALSE(player->isPointerDown);
  EXPECT_EQ(Count("onAim true"), 0u);
  // Invoked by hand, so the report reaches the player with no frame between.
  j->onPointerDown.Invoke({540, 900});
  EXPECT_TRUE(player->isPointerDown);
  EventManager::Fire_onAim(true);
  AimAt(body);
  Frames(20);
  j->onPointerUp.Invoke({540, 900});
  EXPECT_EQ(Count("onPlayerShoot true"), 1u);
  Release();
  Frames(1);
  engine::GameObject::Destroy(&player->gameObject());
  Frames(1);
  EXPECT_EQ(j->onPointerDown.count(), 0u);  // the player took its reports off the joystick
  EXPECT_EQ(j->onPointerUp.count(), 0u);
}

TEST_F(SoldierTest, ThePostHoldsAPlayerAndACameraRigAtItsHead) {
  engine::GameObject* post = Spawn("Prefabs/PlayerPost", {20, 0, 0});
  Frames(2);
  Player_Soldier* p = post->GetComponentInChildren<Player_Soldier>();
  CamStickControl* r = post->GetComponentInChildren<CamStickControl>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(p->gameObject().tag(), "Player");
  ASSERT_NE(Player_Soldier::headerT.get(), nullptr);
  EXPECT_NEAR(Player_Soldier::headerT->position().y, r->transform().position().y, 0.15f);
  // The statics belong to the player created last, so they must follow the post at x 20 and not
  // the fixture's own player.
  EXPECT_NEAR(engine::Distance(Player_Soldier::Pos, engine::Vec3(20, 0, 0)), 0.0f, 1e-4f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
