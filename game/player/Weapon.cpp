/*
 * Plays a weapon's sounds and flies the sniper's visible bullet to a headshot target. Awake makes
 * that bullet once and hides it; HeadshotBulletTime detaches it, moves it with a tween that also
 * drives the global time scale, then bursts and hides it for the next flight. The tween's step
 * reads this weapon, so OnDestroy kills it.
 */
#include "game/player/Weapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Tween.h"
#include "game/player/Bullet.h"

namespace farshot {

void Weapon::Awake() {
  mT_ = engine::Ref<engine::Transform>(&transform());
  if (weaponType != WeaponType::Sniper) return;
  engine::Transform* muzzle = bulletSpawn ? bulletSpawn.get() : &transform();
  if (farshot::Bullet* b = MakeBullet(muzzle)) {
    bullet_ = engine::Ref<farshot::Bullet>(b);
    b->Show(false);
  }
}

// Places the copy at the muzzle in either case; the parent only decides whether it then follows
// the weapon or, when null, stays loose in the scene. Returns null after logging if the prefab or
// its Bullet is absent.
farshot::Bullet* Weapon::MakeBullet(engine::Transform* parent) {
  if (!bulletPrefab) {
    engine::Log::Error("Weapon on \"" + gameObject().name() + "\": expected a bulletPrefab for a sniper rifle");
    return nullptr;
  }
  engine::Transform* muzzle = bulletSpawn ? bulletSpawn.get() : &transform();
  engine::GameObject* obj = engine::Prefab::Instantiate(*bulletPrefab, muzzle->position(), muzzle->rotation(), parent);
  farshot::Bullet* b = obj ? obj->GetComponent<farshot::Bullet>() : nullptr;
  if (!b) {
    engine::Log::Error("Weapon on \"" + gameObject().name() + "\": expected a Bullet component on the bulletPrefab \"" +
                       bulletPrefab->path + "\"");
    // A copy without a Bullet is of no use and would otherwise stay behind in the scene.
    if (obj) engine::GameObject::Destroy(obj);
  }
  return b;
}

// ---- sounds ----

void Weapon::FireSound(float pitch) {
  if (engine::AudioSource* s = fireAudioSource.get()) {
    s->pitch = pitch;
    // Stopping first restarts the clip, so a shot fired while the last one still sounds is heard
    // from its beginning.
    s->Stop();
    s->Play();
  }
}

void Weapon::AimSound() {
  if (engine::AudioSource* s = effectAudioSource.get()) s->Play();
}

void Weapon::ReloadSound() {
  if (engine::AudioSource* s = reloadAudioSource.get()) s->Play();
}

void Weapon::ReloadSoundStop() {
  if (engine::AudioSource* s = reloadAudioSource.get()) s->Stop();
}

void Weapon::QuickReloadSound() {
  if (engine::AudioSource* s = quickreloadAudioSource.get()) s->Play();
}

// ---- the headshot flight ----

void Weapon::OnDestroy() { flight_.Kill(); }

engine::Routine Weapon::HeadshotBulletTime(AimInfo aimInfo, const engine::AnimationCurve& slowMotionByBulletDistance,
                                           float duration, std::function<void()> onOver) {
  // A bullet destroyed since the last flight is made again, loose in the scene.
  if (!bullet_) {
    if (farshot::Bullet* b = MakeBullet(nullptr)) bullet_ = engine::Ref<farshot::Bullet>(b);
  }
  // The code after the waits goes through this local reference, not bullet_, because the weapon
  // may be destroyed meanwhile.
  engine::Ref<farshot::Bullet> bullet = bullet_;
  if (!bullet) {  // a content error, already reported: the shot lands at once
    if (onOver) onOver();
    co_return;
  }

  engine::Transform* muzzle = bulletSpawn ? bulletSpawn.get() : &transform();
  engine::Transform& bt = bullet->transform();
  bt.SetParent(nullptr, true);
  // A reused bullet still lies where its last flight ended, so it is brought back to the muzzle
  // first.
  bt.SetPositionAndRotation(muzzle->position(), muzzle->rotation());
  const engine::Vec3 path = aimInfo.damagePos - muzzle->position();
  // A path of 0.0001 or shorter has no usable direction to normalize; the bullet then keeps the
  // muzzle's rotation.
  if (engine::Length(path) > 1e-4f) bt.SetRotation(engine::LookRotation(engine::Normalize(path), engine::kUp));
  bullet->Fire(muzzle);

  const float scaleBefore = engine::Time::timeScale();
  // Two pointers: the step fits in the callback's own room (no heap); OnDestroy ends it with the weapon.
  flight_ = engine::Tween::Move(engine::Ref<engine::Transform>(&bt), aimInfo.damagePos, duration, engine::Ease::Linear,
                                [this, curve = &slowMotionByBulletDistance](float t) {
                                  if (farshot::Bullet* b = bullet_.get()) b->SetTravelRatio(t);
                                  engine::Time::setTimeScale(curve->Evaluate(t));
                                });
  engine::WaitWhile flying = flight_.WaitForCompletion();
  co_await flying;
  // Put back before the burst, which would otherwise play at the curve's last value.
  engine::Time::setTimeScale(scaleBefore);

  if (farshot::Bullet* b = bullet.get()) {
    engine::Routine burst = b->Explode();
    co_await burst;
  }
  if (farshot::Bullet* b = bullet.get()) b->Show(false);
  if (onOver) onOver();
}

}  // namespace farshot
