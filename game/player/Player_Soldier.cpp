/*
 * Turns pointer drags into the view and the body's rotation, and fires the weapon through
 * coroutines. A drag changes liveEuler, Update eases currRot after it and hands it to
 * CamStickControl, and recoil and reload tilt travel separately in RotDiff. A sniper shoots when
 * the pointer is released, a machine gun for as long as it is held. The coroutines coordinate
 * through shared flags: readyToFire admits one sniper shot at a time, while isRepulsing and
 * _headshotRoutineRunning freeze the drag.
 */
#include "game/player/Player_Soldier.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/core/EventManager.h"
#include "game/core/Tags.h"
#include "game/core/Taptic.h"
#include "game/economy/WeaponData.h"
#include "game/input/CanvasRatio.h"
#include "game/input/EasyJoystick.h"
#include "game/player/Aim.h"
#include "game/player/Bullet.h"
#include "game/player/CamStickControl.h"
#include "game/player/SkinObj.h"
#include "game/player/StoredWeaponValues.h"
#include "game/player/Weapon.h"

namespace farshot {

using engine::Time;
using engine::Vec3;

// ---- creation ----

void Player_Soldier::Awake() {
  Agent::Awake();
  liveEuler = Vec3(0.0f);
  _skinObj = engine::Ref<SkinObj>(gameObject().GetComponentInChildren<SkinObj>(true));
  if (engine::Animator* a = animator())
    headerT = engine::Ref<engine::Transform>(a->GetBoneTransform(engine::HumanBone::Head));

  ammoCount = StoredWeaponValues::Magazine();
  EventManager::Fire_onAmmoCountChange(ammoCount);

  std::shared_ptr<engine::Prefab> model = weaponPrefab;
  // The designer's own prefab is used only when the override is set; otherwise the active weapon's
  // model is loaded. A failed load is logged and a null model goes on to AttachWeapon.
  if (!overrideWeaponPrefab) {
    const WeaponData& active = WeaponData::GetActiveWeapon();
    model = active.weaponPrefab.empty() ? nullptr : engine::Resources::Load<engine::Prefab>(active.weaponPrefab);
    if (!model)
      engine::Log::Error("Player_Soldier: expected the model \"" + active.weaponPrefab + "\" of the active weapon \"" +
                         active.weaponName + "\" under Resources/");
  }
  if (SkinObj* skin = _skinObj.get())
    weapon_ = engine::Ref<Weapon>(skin->AttachWeapon(model.get()));
  else
    engine::Log::Error("Player_Soldier on \"" + gameObject().name() + "\": expected a SkinObj among its children");

  // Kept before the first aim, because onAim lowers sensivity for the scope and restores it from
  // here.
  basesensivity = sensivity;
  EventManager::Fire_onLevelStarted();
  SetPlayerRagdoll(false);
  // The camera stands in the marksman's head: his own body must never stop his aim ray. Enemy fire
  // still strikes it (that layer collides with projectiles).
  if (const int layer = engine::LayerMask::NameToLayer("shootCollider"); layer >= 0)
    for (const auto& c : ragdollColliders())
      if (engine::Collider* col = c.get()) col->gameObject().setLayer(layer);
}

void Player_Soldier::Start() {
  // The scene's joystick reports the finger's down and up; its picture stays hidden.
  engine::Engine::Get().ForEachObject([this](engine::GameObject& o) {
    if (joystick) return;
    if (auto* j = o.GetComponent<TarnGames::EasyJoystick>()) joystick = engine::Ref<TarnGames::EasyJoystick>(j);
  });
  if (TarnGames::EasyJoystick* j = joystick.get()) {
    j->showJoystick = false;
    j->onPointerDown.Add(this, &Player_Soldier::onPointerDown);
    j->onPointerUp.Add(this, &Player_Soldier::onPointerUp);
    j->onPointerCancel.Add(this, &Player_Soldier::onPointerCancel);
  }
  currRot = transform().rotation();
  // Looks the weapon up again among the children and replaces the reference from Awake. It may
  // come back empty, so users of weapon() test for null.
  weapon_ = engine::Ref<Weapon>(gameObject().GetComponentInChildren<Weapon>());
  if (!subscribed_) {
    subscribed_ = true;
    EventManager::onAim.Add(this, &Player_Soldier::onAim);
    EventManager::onStartRotChanged.Add(this, &Player_Soldier::onStartRotChanged);
    EventManager::onLevelCompleted.Add(this, &Player_Soldier::onLevelEnded);
  }
}

void Player_Soldier::OnDestroy() {
  if (TarnGames::EasyJoystick* j = joystick.get()) {
    j->onPointerDown.Remove(this, &Player_Soldier::onPointerDown);
    j->onPointerUp.Remove(this, &Player_Soldier::onPointerUp);
    j->onPointerCancel.Remove(this, &Player_Soldier::onPointerCancel);
  }
  if (subscribed_) {
    EventManager::onAim.Remove(this, &Player_Soldier::onAim);
    EventManager::onStartRotChanged.Remove(this, &Player_Soldier::onStartRotChanged);
    EventManager::onLevelCompleted.Remove(this, &Player_Soldier::onLevelEnded);
    subscribed_ = false;
  }
  Agent::OnDestroy();
}

// Null when there is no player agent or when it is of another class.
Player_Soldier* Player_Soldier::Current() { return dynamic_cast<Player_Soldier*>(Agent::Player.get()); }

// A combined query only: onPointerUp and ShootSniper make their own checks, so changing a
// condition here does not change when a shot is fired.
bool Player_Soldier::readyForShot() const {
  return !isDeath && isAiming && readyToFire && !isRepulsing && !reloading_ && !_headshotRoutineRunning &&
         ammoCount > 0 && canShoot() && sniperShootTime();
}

Weapon* Player_Soldier::weapon() const { return weapon_.get(); }
SkinObj* Player_Soldier::skinObj() const { return _skinObj.get(); }
engine::Animator* Player_Soldier::animator() const { return gameObject().GetComponent<engine::Animator>(); }

// ---- every frame ----

void Player_Soldier::Update() {
  // The drag is read first so that it moves the view in the same frame.
  if (engine::Input::pointerHeld()) onDeltaMouse();
  Pos = transform().position();
  if (isDeath) return;

  const float dt = Time::deltaTime();
  const engine::Quat target = engine::Euler(liveEuler);
  // The slerp covers 16% of the turn in a 0.02 s frame; the small constant step after it lets the
  // view actually arrive.
  currRot = engine::Slerp(currRot, target, dt * 8.0f);
  currRot = engine::RotateTowards(currRot, target, dt * 8.0f);
  CamStickControl::AimRot = currRot;

  // Covers 30% of the rest each frame: after reloadV jumps to 10, the tilt goes 3, 5.1, 6.57 and
  // so on.
  reloadDiff = reloadDiff + (reloadV - reloadDiff) * 0.3f;
  CamStickControl::RotDiff = reloadDiff + repulseEulerDelta;

  if (isAiming) {
    PlayerRotate();
    const float t = Time::time();
    const float s = Time::timeScale();
    const int k1 = engine::Random::Range(-2, 2);
    const int k2 = engine::Random::Range(-2, 2);
    // The sway drifts a tenth of the way towards a random target each frame, scaled by the time
    // scale so that it slows with the game. It reaches the view only through onDeltaMouse, so it
    // shows while the pointer is held.
    noisedeltaX += s * (noiseX * std::cos(t) * static_cast<float>(k1) / 5.0f - noisedeltaX) / 10.0f;
    noisedeltaY += s * (noiseY * std::sin(t) * static_cast<float>(k2) / 5.0f - noisedeltaY) / 10.0f;
  } else {
    noisedeltaX = noisedeltaY = 0.0f;
  }

  if (engine::Input::secondaryPressed()) EventManager::Fire_onAim(false);
}

// Works from the whole drag since the press, not from steps between frames, so movement made while
// the drag is blocked is caught up afterwards. With a sensivity of 0.65 and a ratio of 1, 100
// pixels to the right turn the view by 3.25 degrees before sway.
void Player_Soldier::onDeltaMouse() {
  if (!isPointerDown || isRepulsing || _headshotRoutineRunning) return;
  const engine::Vec2 p = engine::Input::pointerPosition();
  deltaPos = Vec3(p.x, p.y, 0.0f) - cachedMousePos;
  liveEuler.x = noisedeltaX + cachedEuler.x - sensivity * (CanvasRatio::ratioY * deltaPos.y * 0.05f);
  liveEuler.y = noisedeltaY + cachedEuler.y + sensivity * (deltaPos.x * CanvasRatio::ratioX * 0.05f);
  liveEuler.x = engine::Clamp(liveEuler.x, -maxX, maxX);
  liveEuler.y = engine::Clamp(liveEuler.y, -maxY, maxY);
}

// The body pitches only between 0 and 30 degrees while the camera uses the full angle: at a pitch
// of -5 the camera tilts and the body stays level.
void Player_Soldier::PlayerRotate() {
  playerRot = liveEuler;
  playerRot.x = engine::Clamp(playerRot.x, 0.0f, 30.0f);
  transform().SetRotation(engine::Euler(playerRot));
}

// ---- input ----

void Player_Soldier::onPointerDown(engine::Vec2) {
  isPointerDown = true;
  // Reads the same source as onDeltaMouse rather than the argument, so both ends of the drag share
  // one coordinate space and it starts at zero.
  const engine::Vec2 p = engine::Input::pointerPosition();
  cachedMousePos = Vec3(p.x, p.y, 0.0f);
  cachedEuler = liveEuler;
}

// A release either closes the scope or fires. Within 0.2 s of the scope opening it counts as a tap
// and closes it; later a sniper shoots. If the last shot was under 0.9 s ago nothing happens and
// the scope stays open. A missing weapon is treated as a sniper.
void Player_Soldier::onPointerUp(engine::Vec2) {
  isPointerDown = false;
  const Weapon* w = weapon();
  const WeaponType type = w ? w->Weapon_Type() : WeaponType::Sniper;
  if (isDeath || !isAiming || type == WeaponType::MachineGun || !canShoot()) {
    EventManager::Fire_onAim(false);
    return;
  }
  if (sniperShootTime() && type == WeaponType::Sniper) StartCoroutine(ShootSniper());
}

// A cancelled touch neither shoots nor closes the scope.
void Player_Soldier::onPointerCancel(engine::Vec2) { isPointerDown = false; }

void Player_Soldier::onAim(bool state) {
  isAiming = state;
  readyToFire = state;
  if (engine::Animator* a = animator()) a->SetBool("isAiming", state);
  if (state) {
    sensivity = 0.65f;
    if (Weapon* w = weapon()) {
      w->AimSound();
      // The flag prevents a second firing loop when aiming starts again before the old loop has
      // ended.
      if (w->Weapon_Type() == WeaponType::MachineGun && !machineGunAttacking) StartCoroutine(MachineShootCR());
    }
  } else {
    sensivity = basesensivity;
    // Only the body turns to its resting pose; liveEuler is kept, so the next aim resumes where
    // the player was looking.
    playerRot = Vec3(0.0f, 165.0f, 0.0f);
    transform().SetRotation(engine::Euler(playerRot));
  }
  aimTime = Time::time();
}

// Sets the wanted heading and restarts currRot from the body's rotation, from which Update turns
// the view across.
void Player_Soldier::onStartRotChanged(float newRot) {
  const Vec3 e = transform().eulerAngles();
  liveEuler = Vec3(e.x, newRot, e.z);
  currRot = transform().rotation();
}

void Player_Soldier::onLevelCompleted(LevelCompleteInfo) {
  levelCompleted = true;
  StartCoroutine(aimClose(false));
}

// The level's end, won or lost, stops the machine gun and the damage, and closes the scope a second
// later. Once is enough: the bus may carry the end more than once.
void Player_Soldier::onLevelEnded(bool isSuccess) {
  if (levelCompleted) return;
  onLevelCompleted(LevelCompleteInfo{isSuccess, false});
}

// The aim time is stamped on opening and on closing, so either one starts the 0.2 s delay again.
bool Player_Soldier::canShoot() const { return Time::time() - aimTime > 0.2f; }
bool Player_Soldier::sniperShootTime() const { return Time::time() - snipershootTime > 0.9f; }

// ---- firing ----

engine::Routine Player_Soldier::aimClose(bool) {
  co_await engine::WaitSeconds(1.0f);
  EventManager::Fire_onAim(false);
}

engine::Routine Player_Soldier::ShootSniper() {
  // readyToFire stays false until the recoil or the bullet time ends, which turns away a second
  // start in between.
  if (ammoCount <= 0 || !readyToFire) co_return;
  readyToFire = false;
  snipershootTime = Time::time();

  AttackDef attackDef;
  attackDef.aimInfo = Aim::aimInfo;
  Weapon* w = weapon();
  attackDef.damage = w ? static_cast<float>(w->damage) : 0.0f;
  // Noted before any damage, so the report at the end does not depend on whether the target still
  // exists.
  const bool onTarget = static_cast<bool>(attackDef.aimInfo.target);
  if (w) w->FireSound(engine::Random::Range(0.6f, 1.0f));

  const engine::Collider* hitCollider = attackDef.aimInfo.collider.get();
  // Only a hit on a head collider flies the bullet, and only until the count is used up. With a
  // maximum of 1, the second headshot takes the ordinary branch.
  if (_bulletTimeCount < bulletTimeMaxCount && hitCollider && hitCollider->CompareTag(Tags::Head)) {
    ++_bulletTimeCount;
    attackDef.isBulletTime = true;
    if (auto* agent = dynamic_cast<Agent*>(attackDef.aimInfo.target.get())) agent->Stop();
    engine::Routine sequence = HeadshotBulletTimeCR(attackDef.aimInfo);
    // Waits for the whole flight, so the damage lands when the bullet does.
    co_await sequence;
    if (IDamagable* t = attackDef.aimInfo.target.get()) t->GetDamage(attackDef);
    EventManager::Fire_onAttack(attackDef);
    co_await engine::WaitSeconds(1.0f);
    // The order matters: CamStickControl ignores aim changes until the bullet time has ended, and
    // this class's onAim(false) clears readyToFire, so setting it has to come last.
    EventManager::Fire_onHeadshotBulletTimeEnd();
    EventManager::Fire_onAim(false);
    readyToFire = true;
  } else {
    Taptic::Heavy();
    attackDef.isBulletTime = false;
    if (IDamagable* t = attackDef.aimInfo.target.get()) t->GetDamage(attackDef);
    EventManager::Fire_onAttack(attackDef);
    // This routine gives readyToFire back once the recoil is over.
    StartCoroutine(RepulseSniperCR());
    EventManager::Fire_onCameraShake(0.2f);
    StartCoroutine(QuickReload());
  }

  EventManager::Fire_onPlayerShoot(onTarget);
  // Both kinds of shot are counted here, after the damage. In the bullet time that is also after
  // the flight and the extra second.
  --ammoCount;
  EventManager::Fire_onAmmoCountChange(ammoCount);
  if (ammoCount <= 0) StartCoroutine(Reload());
}

// Fires for as long as the pointer is held and draws nothing from ammoCount. It warms up for at
// least 0.6 s, and longer if canShoot still says no; the pointer is checked only after that.
engine::Routine Player_Soldier::MachineShootCR() {
  machineGunAttacking = true;
  float wait = 0.6f;
  while (!canShoot() || wait > 0.0f) {
    wait -= Time::deltaTime();
    co_await engine::NextFrame();
  }
  float shotTimer = 0.0f;
  engine::Vec2 kick{0.0f};
  for (;;) {
    if (!isPointerDown || isDeath || levelCompleted) {
      if (Weapon* w = weapon()) w->AimSound();
      machineGunAttacking = false;
      co_return;
    }
    const float dt = Time::deltaTime();
    shotTimer += dt;
    // At most one shot per frame, and the excess time is dropped: frames of 0.016 s give a shot
    // every seventh frame, at 0.112 s.
    if (shotTimer > 0.1f) {
      shotTimer = 0.0f;
      AttackDef attackDef;
      attackDef.aimInfo = Aim::aimInfo;
      attackDef.damage = 0.0f;
      if (IDamagable* t = attackDef.aimInfo.target.get()) t->GetDamage(attackDef);
      EventManager::Fire_onAttack(attackDef);
      if (Weapon* w = weapon()) w->FireSound(engine::Random::Range(0.9f, 1.1f));
      EventManager::Fire_onCameraShake(1.0f);
      kick = engine::Vec2(engine::Random::Range(-0.5f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
    }
    // The offset chases the kick while the kick dies away, so the view jumps and then settles.
    // With a factor of 0.2 and a kick of 1, the first pass gives an offset of 0.2 and a kick of
    // 0.8, the second 0.32 and 0.64.
    for (int i = 0; i < 2; ++i) {
      const float f = std::min(dt * 10.0f, 1.0f);
      repulseEulerDelta.x += (kick.x - repulseEulerDelta.x) * f;
      repulseEulerDelta.y += (kick.y - repulseEulerDelta.y) * f;
      repulseEulerDelta.z = 0.0f;
      kick -= kick * f;
    }
    co_await engine::NextFrame();
  }
}

// Kicks the view and lets it return, then decides whether the scope stays open. The drag is frozen
// until isRepulsing is cleared.
engine::Routine Player_Soldier::RepulseSniperCR() {
  isRepulsing = true;
  repulseDelta_X = engine::Random::Range(-6.0f, -4.0f);
  repulseDelta_Y = engine::Random::Range(-4.0f, 4.0f);
  // MoveTowards lands exactly on zero, so the comparison ends the loop; a full kick of 6 fades at
  // 15 per second in about 0.4 s. With dt 0.02 and a target of -5, the offset first moves to -2.02
  // and the target to -4.7.
  while (repulseDelta_X != 0.0f || repulseDelta_Y != 0.0f) {
    const float dt = Time::deltaTime();
    const float f = std::min(dt * 20.0f, 1.0f);
    repulseEulerDelta.x =
        engine::MoveTowards(engine::LerpUnclamped(repulseEulerDelta.x, repulseDelta_X, f), repulseDelta_X, dt);
    repulseEulerDelta.y =
        engine::MoveTowards(engine::LerpUnclamped(repulseEulerDelta.y, repulseDelta_Y, f), repulseDelta_Y, dt);
    repulseDelta_X = engine::MoveTowards(repulseDelta_X, 0.0f, dt * 15.0f);
    repulseDelta_Y = engine::MoveTowards(repulseDelta_Y, 0.0f, dt * 15.0f);
    co_await engine::NextFrame();
  }
  readyToFire = true;
  isRepulsing = false;
  if (isPointerDown) co_return;
  // The scope stays open a little for a follow-up touch.
  float grace = 0.8f;
  for (;;) {
    // A touch during the grace time ends this routine with the scope open, and its release then
    // decides through onPointerUp.
    if (isPointerDown) co_return;
    if (grace > 0.0f) {
      grace -= Time::deltaTime();
      co_await engine::NextFrame();
    } else {
      EventManager::Fire_onAim(false);
      co_return;
    }
  }
}

engine::Routine Player_Soldier::QuickReload() {
  co_await engine::WaitSeconds(0.4f);
  if (Weapon* w = weapon()) w->QuickReloadSound();
  reloadV = Vec3(0.0f, 0.0f, 10.0f);
  co_await engine::WaitSeconds(0.2f);
  reloadV = Vec3(0.0f);
}

// Closes the scope, plays the reload and refills, taking 1.5 s plus the weapon's reload time.
// Despite its name, reloadSpeed is that time in seconds. The status event goes out first so that
// PlayerTouch stops opening the scope.
engine::Routine Player_Soldier::Reload() {
  reloading_ = true;
  EventManager::Fire_onReloadStatus(true);
  engine::Routine close = aimClose(false);
  co_await close;
  co_await engine::WaitSeconds(0.5f);
  engine::Animator* a = animator();
  if (a) a->SetBool("Reload", true);
  reloadSpeed = StoredWeaponValues::ReloadTime();
  // A longer reload slows the animation to match: 2 s at a speed of 1 gives 0.9. The test also
  // avoids dividing by zero.
  if (a && reloadSpeed > 0.0f) a->speed = a->speed / reloadSpeed * 1.8f;
  EventManager::Fire_onReloadSpeed(reloadSpeed);
  if (Weapon* w = weapon()) w->ReloadSound();
  co_await engine::WaitSeconds(reloadSpeed);
  ReloadDone();
  if (Weapon* w = weapon()) w->ReloadSoundStop();
}

void Player_Soldier::ReloadDone() {
  engine::Animator* a = animator();
  if (a) a->speed = 1.0f;
  // Refilled before the status event, so listeners that allow aiming again find a full magazine.
  ammoCount = StoredWeaponValues::Magazine();
  EventManager::Fire_onAmmoCountChange(ammoCount);
  reloading_ = false;
  EventManager::Fire_onReloadStatus(false);
  if (a) a->SetBool("Reload", false);
}

// ---- headshot bullet time ----

engine::Routine Player_Soldier::HeadshotBulletTimeCR(AimInfo aimInfo) {
  // Raised before the flight starts, because the callback lowers it; raised later, it could undo a
  // callback that had already run and the wait below would never end.
  _headshotRoutineRunning = true;
  Weapon* w = weapon();
  if (w) {
    // The flight is this component's routine (it ends with it), so the callback may hold `this`.
    StartCoroutine(w->HeadshotBulletTime(aimInfo, bulletTimeSlowMotion, bulletTimeDuration,
                                         [this] { _headshotRoutineRunning = false; }));
  } else {
    _headshotRoutineRunning = false;  // nothing to fly: the shot lands at once
  }
  EventManager::Fire_onHeadshotBulletTimeBegin(w ? w->Bullet() : nullptr, aimInfo);
  co_await engine::WaitWhile([this] { return _headshotRoutineRunning; });
}

// ---- damage ----

void Player_Soldier::GetDamage(AttackDef& attackDef) {
  // Hits are ignored after death, after the level's end and while the headshot bullet flies.
  if (isDeath || levelCompleted || _headshotRoutineRunning) return;
  // Whatever the attack carries, an accepted hit takes 10 here, and the amount is written back
  // before the base class sees it.
  attackDef.damage = 10.0f;
  CurrentHP -= 10.0f;
  EventManager::Fire_onCameraShake(0.4f);
  Taptic::Medium();
  EventManager::Fire_onPlayerGetDamage(10.0f);
  Agent::GetDamage(attackDef);
}

void Player_Soldier::OnDeath() {
  EventManager::Fire_onPlayerDeath();
  EventManager::Fire_onAim(false);
  // This comes back through onLevelEnded, which sets levelCompleted and closes the scope once more
  // a second later.
  EventManager::Fire_onLevelCompleted(false);
}

}  // namespace farshot
