// The faults a player meets on the play screen, each driven through the shipped play canvas and real
// pointer events: a press lost under the finger, the scope after a shot, the crosshair's trail, the
// machine gun's own aim canvas, and the first frames of a level.
#include "PlayScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Aim_FPS.h"
#include "game/player/Aim_Sniper.h"

using farshot::EventManager;
using farshot::WeaponType;

namespace {

size_t CountPrefix(const std::vector<std::string>& raised, const std::string& prefix, size_t from = 0) {
  size_t n = 0;
  for (size_t i = from; i < raised.size(); ++i) n += raised[i].rfind(prefix, 0) == 0;
  return n;
}

// The machine gun held while the level ends: the touch area hides under the finger, the press ends
// with a cancel, and the gun falls silent at once; it does not fire for as long as the scene lives.
TEST_F(PlayScreenTest, TheMachineGunStopsWhenTheLevelEndsWithTheFingerDown) {
  Build(3);
  ASSERT_EQ(player->weapon()->Weapon_Type(), WeaponType::MachineGun);
  Press();
  Frames(90);
  ASSERT_TRUE(player->machineGunAttacking);
  ASSERT_GE(CountPrefix(raised, "onAttack"), 5u);
  EventManager::Fire_onLevelCompleted(true);
  const size_t at = raised.size();
  Frames(2);
  EXPECT_FALSE(player->isPointerDown);
  EXPECT_FALSE(player->machineGunAttacking);
  Frames(300);  // five more seconds with the finger still down
  EXPECT_EQ(CountPrefix(raised, "onAttack", at), 0u);
  EXPECT_EQ(CountPrefix(raised, "onCameraShake", at), 0u);
  EXPECT_TRUE(engine::EventSystem::IsPointerDown(engine::EventSystem::kMousePointer));
  Release();  // the late release reaches nobody
  Frames(1);
  EXPECT_EQ(CountPrefix(raised, "onAttack", at), 0u);
}

// The same cancel without the level's end: a reload hides the area while the gun is held.
TEST_F(PlayScreenTest, AnyHidingOfTheAreaUnderTheFingerEndsThePressWithoutAShot) {
  Build(3);
  Press();
  Frames(60);
  ASSERT_TRUE(player->machineGunAttacking);
  EventManager::Fire_onReloadStatus(true);
  Frames(2);
  EXPECT_FALSE(player->isPointerDown);
  EXPECT_FALSE(player->machineGunAttacking);
  const size_t at = raised.size();
  Frames(60);
  EXPECT_EQ(CountPrefix(raised, "onAttack", at), 0u);
  EventManager::Fire_onReloadStatus(false);
  Release();
  Frames(1);
  Touch(60);  // the area is back: a new press fires again
  EXPECT_GT(CountPrefix(raised, "onAttack", at), 0u);
}

// Shoot, close the scope with its button, press and release again before the 0.9 s cool-down: the
// release fires nothing and the scope stays open, but the next press still reaches the area.
TEST_F(PlayScreenTest, TheScopeNeverSticksAfterAReleaseInTheCoolDown) {
  Build(0);
  Touch(20);
  ASSERT_EQ(CountPrefix(raised, "onPlayerShoot"), 1u);
  const float shotAt = player->snipershootTime;
  TapClose();
  ASSERT_FALSE(player->isAiming);
  Touch(20);
  ASSERT_LT(engine::Time::time() - shotAt, 0.9f);
  EXPECT_TRUE(player->isAiming);  // nothing fired: the scope stays open
  EXPECT_EQ(CountPrefix(raised, "onPlayerShoot"), 1u);

  const size_t at = raised.size();
  Press();
  Frames(1);
  EXPECT_EQ(CountPrefix(raised, "onAim true", at), 1u) << "the press reaches the area";
  EXPECT_TRUE(player->isPointerDown);
  ASSERT_TRUE(FramesUntil([&] { return engine::Time::time() - shotAt > 1.1f; }, 120));
  Release();
  Frames(1);
  EXPECT_EQ(CountPrefix(raised, "onPlayerShoot"), 2u);
}

// A press during the grace after a shot keeps the scope open, and its release is the follow-up shot.
TEST_F(PlayScreenTest, AFollowUpPressInTheGraceKeepsTheScopeOpenAndFires) {
  Build(0);
  Touch(20);
  ASSERT_EQ(CountPrefix(raised, "onPlayerShoot"), 1u);
  const float shotAt = player->snipershootTime;
  ASSERT_TRUE(FramesUntil([&] { return !player->isRepulsing; }, 60));
  Frames(6);  // in the grace: the recoil is over, the scope is still open
  ASSERT_TRUE(player->isAiming);
  const size_t at = raised.size();
  Press();
  Frames(1);
  EXPECT_TRUE(player->isPointerDown);
  ASSERT_TRUE(FramesUntil([&] { return engine::Time::time() - shotAt > 1.5f; }, 120));
  EXPECT_TRUE(player->isAiming) << "the grace ended with the finger down: the scope stays";
  EXPECT_EQ(CountPrefix(raised, "onAim false", at), 0u);
  Release();
  Frames(1);
  EXPECT_EQ(CountPrefix(raised, "onPlayerShoot"), 2u);
}

// The crosshair trails the camera's turns, and the aim ray goes through the crosshair, not the middle.
TEST_F(PlayScreenTest, TheAimRayTrailsTheCameraAndSettlesInTheMiddle) {
  Build(0);
  auto* aim = canvas->GetComponentInChildren<farshot::Aim_Sniper>();
  ASSERT_NE(aim, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Vec2 middle(kX, kY);
  auto crosshair = [] {
    return farshot::Aim::aimT->gameObject().GetComponent<engine::RectTransform>()->screenPosition();
  };
  // The ray of a probe step now, as the angle off the camera's forward and its point on the screen.
  auto ray = [&](float& offForward, engine::Vec2& onScreen) {
    aim->FixedUpdate();
    const engine::Vec3 from = cam->transform().position();
    const engine::Vec3 dir = farshot::Aim::aimInfo.damagePos - from;
    offForward = engine::Angle(engine::LookRotation(dir), cam->transform().rotation());
    onScreen = engine::Vec2(cam->WorldToScreenPoint(farshot::Aim::aimInfo.damagePos));
  };
  Frames(30);
  EXPECT_LT(glm::length(crosshair() - middle), 0.5f);

  Press();
  Frames(2);
  Move(kX + 200, kY);  // a quick turn to the right
  float largest = 0;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    float off;
    engine::Vec2 p;
    ray(off, p);
    EXPECT_LT(glm::length(p - crosshair()), 1.0f) << "the ray passes through the crosshair";
    if (off > largest) largest = off;
    EXPECT_LE(crosshair().x, middle.x + 0.01f) << "behind the turn, on the left";
  }
  EXPECT_GT(largest, 0.5f) << "the ray lags the camera's turn";
  Frames(90);
  float off;
  engine::Vec2 p;
  ray(off, p);
  EXPECT_LT(off, 0.05f);
  EXPECT_LT(glm::length(crosshair() - middle), 0.5f);
  Release();
  Frames(1);
}

// The weapon in use gets its own aim canvas: the machine gun its crosshair and no scope zoom.
TEST_F(PlayScreenTest, EachWeaponGetsItsOwnAimCanvas) {
  struct Case {
    int weapon;
    WeaponType type;
    const char* shown;
    const char* hidden;
    float zoom;
  };
  for (const Case& c : {Case{0, WeaponType::Sniper, "AimCanvas", "AimCanvas_FPS", 0.3f},
                        Case{3, WeaponType::MachineGun, "AimCanvas_FPS", "AimCanvas", 1.0f}}) {
    SCOPED_TRACE(c.shown);
    Build(c.weapon);
    ASSERT_EQ(player->weapon()->Weapon_Type(), c.type);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_FALSE(Shown(c.hidden));
    engine::Transform* shown = canvas->transform().Find(c.shown);
    EXPECT_EQ(rig->aimCanvas.get(), shown);
    EXPECT_EQ(&farshot::Aim::aimT->gameObject(), &shown->Find("Crosshair")->gameObject());
    EventManager::Fire_onSniperCamera(0.3f);  // what the raid asks for on its first frame
    EXPECT_FLOAT_EQ(rig->weaponAimFOV(), rig->baseFOV() * c.zoom);
    if (c.type == WeaponType::MachineGun) {
      EXPECT_NE(shown->gameObject().GetComponent<farshot::Aim_FPS>(), nullptr);
      Press();
      Frames(30);
      EXPECT_FALSE(Shown("AimCanvas_FPS/Crosshair"));  // its marks show while aiming
      EXPECT_FLOAT_EQ(engine::Camera::main()->fieldOfView, rig->baseFOV());
      Release();
      Frames(1);
    }
    for (engine::GameObject* o : {canvas, &rig->gameObject(), &player->gameObject()}) engine::GameObject::Destroy(o);
    Frames(1);
  }
}

// The post as a level places it: the first second shows the level at rest, with no swing of the camera.
TEST_F(PlayScreenTest, TheFirstSecondOfALevelShowsItAtRest) {
  engine::GameObject* post = Spawn("Prefabs/PlayerPost", {0, 10, -30});
  ASSERT_NE(post, nullptr);
  Frames(1);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Quat first = cam->transform().rotation();
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    if (i == 30) EventManager::Fire_onGameStart();  // the lead-in's end, as the raid raises it
    Frames(1);
    largest = std::max(largest, engine::Angle(first, cam->transform().rotation()));
  }
  EXPECT_LT(largest, 1.0f);
  EXPECT_LT(std::abs(engine::Vec3(cam->transform().forward()).x), 0.05f) << "looking along +Z at the play area";
}

}  // namespace
