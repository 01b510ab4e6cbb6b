#pragma once
// The player's marksman: an Agent at a fixed post that never walks.
//
// Aiming: between the pointer going down and up, the drag since the press turns the wanted aim angles
// (liveEuler, absolute: the angles at the press plus the whole drag), 20 reference pixels per
// `sensivity` degrees, within [-maxX, maxX] x [-maxY, maxY]. Every frame the smoothed aim (currRot) and
// the recoil/bolt offset are written into the camera rig's shared values; the rig follows them.
//
// Firing: a release while the scope is open fires the sniper (more than 0.2 s after the scope opened,
// more than 0.9 s after the last shot); the machine gun fires every 0.1 s while the finger stays down,
// after a 0.6 s warm-up. A sniper shot on a "Head" collider, while the level's allowance lasts, becomes
// the headshot bullet time: the target takes the hit when the slow-motion bullet arrives.
//
// Press and release come from the scene's joystick (its onPointerDown and onPointerUp reports, which the
// touch area forwards); where a scene has no joystick, the relay PlayerTouch stands in for both.
//
// Does NOT: move the camera itself, cast the aim ray (Aim does; the shot copies Aim::aimInfo), or walk.
#include <cstdint>
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/actors/Agent.h"
#include "game/core/AimInfo.h"
#include "game/core/AttackDef.h"
#include "game/core/LevelCompleteInfo.h"
#include "game/core/PlayerPost.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace TarnGames {
class EasyJoystick;
}

namespace farshot {

class SkinObj;
class Weapon;

class Player_Soldier : public Agent {
 public:
  // ---- shared (one per run) ----
  // The player's side of the post record that enemies read (game/core/PlayerPost).
  static inline engine::Vec3& Pos = PlayerPost::position;                    // every frame, also after death
  static inline engine::Ref<engine::Transform>& headerT = PlayerPost::head;  // the head bone; enemies aim at it

  // ---- designer values ----
  engine::AnimationCurve bulletTimeSlowMotion = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  int32_t bulletTimeMaxCount = 1;   // headshot sequences per level
  float bulletTimeDuration = 3.0f;  // bullet flight, seconds of game time
  bool overrideWeaponPrefab = false;
  std::shared_ptr<engine::Prefab> weaponPrefab;  // used instead of the catalogue's when overriding
  float sensivity = 1.0f;                        // degrees per 20 reference pixels of drag; 0.65 while aiming
  float maxX = 30.0f;                            // pitch limit, degrees
  float maxY = 60.0f;                            // yaw limit, degrees

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- input ----
  void onPointerDown(engine::Vec2 screenPos);  // the argument is not used: the pointer's position is
  void onPointerUp(engine::Vec2 screenPos);
  // The press ended without a release (the touch area was hidden under the finger): the finger no
  // longer counts as down; nothing is fired and the scope is left to whoever hid the area.
  void onPointerCancel(engine::Vec2 screenPos);
  void onDeltaMouse();
  void PlayerRotate();

  // ---- bus handlers ----
  void onAim(bool state);
  void onStartRotChanged(float newRot);
  void onLevelCompleted(LevelCompleteInfo info);  // the bus's onLevelCompleted, through onLevelEnded
  void onLevelEnded(bool isSuccess);
  void onReadyToFire() { readyToFire = true; }  // nothing calls it

  // ---- timing tests ----
  bool canShoot() const;         // more than 0.2 s since the last onAim
  bool sniperShootTime() const;  // more than 0.9 s since the last sniper shot

  // ---- routines ----
  engine::Routine aimClose(bool wait);  // 1 s, then onAim(false); the argument is ignored
  engine::Routine ShootSniper();
  engine::Routine MachineShootCR();
  engine::Routine RepulseSniperCR();
  engine::Routine QuickReload();
  engine::Routine Reload();
  void ReloadDone();
  engine::Routine HeadshotBulletTimeCR(AimInfo aimInfo);

  // ---- damage (Agent) ----
  void GetDamage(AttackDef& attackDef) override;
  void OnDeath() override;

  // The scene's joystick, found on the first frame (none: PlayerTouch relays the pointer instead).
  engine::Ref<TarnGames::EasyJoystick> joystick;

  // ---- state, for the HUD, tests and the bot ----
  // The player of the level (Agent::Player as a Player_Soldier), or null.
  static Player_Soldier* Current();
  // A release now would fire the sniper: the scope open for more than 0.2 s, the last shot more than
  // 0.9 s ago, its recoil over, a round in the magazine, no reload and no bullet time running.
  bool readyForShot() const;
  Weapon* weapon() const;
  SkinObj* skinObj() const;
  int ammoCount = 0;
  bool isAiming = false;
  bool readyToFire = true;
  bool isPointerDown = false;
  bool isRepulsing = false;
  bool machineGunAttacking = false;
  bool levelCompleted = false;
  bool _headshotRoutineRunning = false;
  int32_t _bulletTimeCount = 0;
  bool isReloading() const { return reloading_; }
  float reloadSpeed = 0.0f;
  float aimTime = 0.0f;
  float snipershootTime = -1000.0f;  // no shot yet: the first release is not held back
  float basesensivity = 1.0f;
  engine::Vec3 liveEuler{0.0f};
  engine::Vec3 cachedEuler{0.0f};
  engine::Vec3 deltaPos{0.0f};
  engine::Vec3 cachedMousePos{0.0f};
  engine::Vec3 playerRot{0.0f};
  engine::Quat currRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 repulseEulerDelta{0.0f};
  float repulseDelta_X = 0.0f, repulseDelta_Y = 0.0f;
  engine::Vec3 reloadDiff{0.0f};
  engine::Vec3 reloadV{0.0f};
  float noisedeltaX = 0.0f, noisedeltaY = 0.0f;
  float noiseX = 0.4f, noiseY = 0.4f;

 private:
  engine::Animator* animator() const;

  engine::Ref<SkinObj> _skinObj;
  engine::Ref<Weapon> weapon_;
  bool reloading_ = false;
  bool subscribed_ = false;
};

}  // namespace farshot
