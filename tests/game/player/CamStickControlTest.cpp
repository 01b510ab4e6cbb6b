/*
 * Tests the camera rig through its static targets, AimRot, AimPos, RotDiff, AimFOV and AimGap: a
 * test writes them or raises an event that does, then steps frames and measures how far the stick
 * and camera have come. In aiming, the targets change at once and the view glides after them.
 * During a bullet time the rig is placed from the bullet and its travel instead, until the end
 * event hands it back to the targets.
 */
#include <set>

#include "PlayerFixture.h"
#include "engine/render/Camera.h"
#include "game/player/Aim.h"
#include "game/player/Bullet.h"
#include "game/player/CamStickControl.h"

using namespace farshot;

class RigTest : public PlayerTest {
 protected:
  CamStickControl* rig = nullptr;
  engine::Camera* camera = nullptr;

  void SetUp() override {
    PlayerTest::SetUp();
    rig = Spawn("Prefabs/CameraRig", {0, 1.6f, 0})->GetComponent<CamStickControl>();
    ASSERT_NE(rig, nullptr);
    camera = CamStickControl::cam.get();
    ASSERT_NE(camera, nullptr);
  }
  // Sets the share of the path already flown by hand, from 0 to 1, so a test can look at one
  // moment of the flight without simulating it.
  Bullet* BulletAt(engine::Vec3 at, engine::Vec3 euler, float travel) {
    Bullet* b = Spawn("Prefabs/Bullet", at, engine::Euler(euler))->GetComponent<Bullet>();
    b->SetTravelRatio(travel);
    return b;
  }
};

TEST_F(RigTest, CreationTakesTheStartingValuesFromTheStickAndCamera) {
  EXPECT_EQ(CamStickControl::instance.get(), rig);
  EXPECT_FLOAT_EQ(CamStickControl::AimFOV, 60.0f);
  EXPECT_EQ(CamStickControl::AimGap, camera->transform().localPosition());
  EXPECT_EQ(CamStickControl::AimPos, engine::Vec3(0, 1.6f, 0));
  EXPECT_EQ(CamStickControl::RotDiff, engine::Vec3(0.0f));
  EXPECT_NE(rig->bulletTimeLookAt(), nullptr);
  EXPECT_EQ(rig->bulletTimeLookAt()->parent(), &rig->transform());
}

TEST_F(RigTest, ScopingNarrowsTheViewByTheModeRatioAndMovesTheCameraIntoThePivot) {
  const engine::Vec3 baseGap = rig->baseGap();
  EventManager::Fire_onSniperCamera(0.25f);  // a roof level
  EventManager::Fire_onAim(true);
  // 60 x 0.25 = 15. The target jumps at once; only the camera's own field of view takes time to
  // follow.
  EXPECT_FLOAT_EQ(CamStickControl::AimFOV, 15.0f);
  EXPECT_EQ(CamStickControl::AimGap, engine::Vec3(0.0f));
  Frames(90);
  EXPECT_NEAR(camera->fieldOfView, 15.0f, 0.01f);
  EXPECT_NEAR(engine::Length(camera->transform().localPosition()), 0.0f, 1e-3f);
  EventManager::Fire_onAim(false);
  Frames(90);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.01f);
  EXPECT_NEAR(engine::Distance(camera->transform().localPosition(), baseGap), 0.0f, 1e-3f);
}

TEST_F(RigTest, TheStickFollowsTheWantedRotationWithTheOffsetAdded) {
  CamStickControl::AimRot = engine::Euler(0, 20, 0);
  CamStickControl::RotDiff = engine::Vec3(-5, 0, 0);
  Frames(60);
  // The offset is added to the wanted Euler angles: (0, 20, 0) plus (-5, 0, 0).
  EXPECT_NEAR(engine::Angle(rig->transform().rotation(), engine::Euler(-5, 20, 0)), 0.0f, 0.05f);
}

TEST_F(RigTest, AShakeLastsHalfItsDurationWithANewOffsetEveryFrame) {
  EventManager::Fire_onCameraShake(1.0f);
  EXPECT_FLOAT_EQ(rig->shakeDuration(), 0.5f);
  std::set<float> offsets;
  // Half a second is 30 frames, so 29 stay inside the shake and the two after the loop end it. The
  // set counts distinct x offsets, so a repeated one would lower its size.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    EXPECT_NE(rig->shakeVector(), engine::Vec3(0.0f)) << i;
    EXPECT_LE(engine::Length(rig->shakeVector()), 0.18f + 1e-5f);
    offsets.insert(rig->shakeVector().x);
  }
  EXPECT_EQ(offsets.size(), 29u);
  Frames(2);
  EXPECT_EQ(rig->shakeVector(), engine::Vec3(0.0f));
  EXPECT_NEAR(engine::Distance(rig->transform().position(), CamStickControl::AimPos), 0.0f, 1e-4f);
}

TEST_F(RigTest, AnEscapeGlidesTheRigAboveTheEscapePoint) {
  engine::GameObject* exit = engine::GameObject::Create("Exit");
  exit->transform().SetPosition({12, 0, 30});
  EventManager::Fire_onEnemyEscape(&exit->transform());
  // Two units above the exit's own position; the target is set by the event, the rig arrives over
  // the frames below.
  EXPECT_EQ(CamStickControl::AimPos, engine::Vec3(12, 2, 30));
  CamStickControl::AimRot = engine::Euler(0, 30, 0);
  Frames(120);
  EXPECT_NEAR(engine::Distance(rig->transform().position(), engine::Vec3(12, 2, 30)), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::Angle(rig->transform().rotation(), engine::Euler(0, 30, 0)), 0.0f, 0.05f);
}

TEST_F(RigTest, BulletModeRidesBesideTheBulletAndHoldsTheEndPastTheThreshold) {
  Bullet* b = BulletAt({0, 1.6f, 10}, {0, 30, 0}, 0.0f);
  EventManager::Fire_onHeadshotBulletTimeBegin(b, AimInfo{});
  EXPECT_TRUE(rig->isHeadshotBulletTime());
  Frames(1);
  // No travel gives progress 0, so the curve is read at its start.
  EXPECT_NEAR(camera->fieldOfView, rig->headshotBulletTimeFov.Evaluate(0.0f), 1e-4f);
  EXPECT_EQ(camera->transform().localRotation(), engine::Identity());
  const float d0 = engine::Distance(rig->transform().position(), b->transform().position());
  EXPECT_GT(d0, 0.2f);
  EXPECT_LT(d0, 2.0f);

  // Past three quarters of the path the camera holds its end placement relative to the bullet.
  b->SetTravelRatio(0.75f);
  Frames(1);
  const engine::Vec3 off75 = rig->transform().position() - b->transform().position();
  const float fov75 = camera->fieldOfView;
  EXPECT_NEAR(fov75, rig->headshotBulletTimeFov.Evaluate(1.0f), 1e-4f);
  b->SetTravelRatio(0.95f);
  // Bullet and ratio both change here, so an unchanged offset and field of view show that the
  // camera now just travels with the bullet.
  b->transform().SetPosition({0, 1.6f, 20});
  Frames(1);
  EXPECT_NEAR(engine::Distance(rig->transform().position() - b->transform().position(), off75), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fov75);
  // At the end the camera looks down the bullet's path, at what it is about to hit.
  const engine::Vec3 ahead = b->transform().position() + b->transform().forward() * 8.0f;
  EXPECT_LT(engine::Angle(camera->transform().forward(), engine::Normalize(ahead - camera->transform().position())),
            6.0f);

  // The scope events only record the state meanwhile.
  const float wanted = CamStickControl::AimFOV;
  EventManager::Fire_onAim(true);
  EXPECT_TRUE(rig->isAiming());
  EXPECT_FLOAT_EQ(CamStickControl::AimFOV, wanted);

  EventManager::Fire_onHeadshotBulletTimeEnd();
  Frames(1);
  EXPECT_FALSE(rig->isHeadshotBulletTime());
  // The rig is back after a single frame, with no glide from the bullet's side.
  EXPECT_NEAR(engine::Distance(rig->transform().position(), engine::Vec3(0, 1.6f, 0)), 0.0f, 1e-3f);
}

TEST_F(RigTest, ProgressRunsToOneAtTheThreshold) {
  struct Case {
    float travel, threshold, progress;
  };
  // Travel is divided by the threshold and capped at 1: 0.375 / 0.75 = 0.5, while 1.0 / 0.75 stays
  // 1. A threshold of 0 gives 1 at once and not a division by zero.
  for (Case c : {Case{0.0f, 0.75f, 0.0f}, Case{0.375f, 0.75f, 0.5f}, Case{0.75f, 0.75f, 1.0f}, Case{1.0f, 0.75f, 1.0f},
                 Case{0.5f, 1.0f, 0.5f}, Case{0.3f, 0.0f, 1.0f}}) {
    rig->headshotBulletTimeEndRotationTravelThreshold = c.threshold;
    EXPECT_FLOAT_EQ(rig->HeadshotProgress(c.travel), c.progress) << c.travel << " " << c.threshold;
  }
}

TEST_F(RigTest, TheAimCanvasTrailsTheCameraTurns) {
  engine::GameObject* canvas = engine::GameObject::Create("AimCanvas");
  canvas->AddComponent<Aim>();
  Frames(2);  // the rig finds the probe's canvas on its first frame
  ASSERT_EQ(rig->aimCanvas.get(), &canvas->transform());
  EXPECT_NEAR(engine::Distance(canvas->transform().position(), camera->transform().position()), 0.0f, 1e-4f);

  CamStickControl::AimRot = engine::Euler(0, 40, 0);
  Frames(1);
  // Measured after a single frame, since the lag is gone again once both have settled at 40
  // degrees.
  const float lag = engine::Angle(canvas->transform().rotation(), camera->transform().rotation());
  EXPECT_GT(lag, 0.5f);  // behind the camera's turn
  Frames(60);
  EXPECT_LT(engine::Angle(canvas->transform().rotation(), camera->transform().rotation()), 0.05f);
  EXPECT_NEAR(engine::Distance(canvas->transform().position(), camera->transform().position()), 0.0f, 1e-4f);
}
