#pragma once
// The component on every weapon model: what kind of weapon it is, what its shots are worth, the sounds
// it plays and, for a sniper rifle, the visible bullet of the headshot sequence.
//
// The sniper's bullet is made hidden at the muzzle (a child of bulletSpawn) when the weapon is created;
// the flight detaches it and it is reused afterwards. A machine gun never has one.
#include <functional>
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/platform/Tween.h"
#include "game/core/AimInfo.h"
#include "game/core/WeaponType.h"

namespace engine {
class AudioSource;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace farshot {

class Bullet;

class Weapon : public engine::Component {
 public:
  // ---- designer values ----
  engine::Ref<engine::ParticleEffect> muzzleFX;  // no code plays it
  engine::Ref<engine::Transform> bulletSpawn;    // the muzzle
  std::shared_ptr<engine::Prefab> bulletPrefab;  // sniper only
  WeaponType weaponType = WeaponType::Sniper;
  engine::Ref<engine::AudioSource> fireAudioSource;
  engine::Ref<engine::AudioSource> effectAudioSource;  // aim sound; also when machine-gun fire stops
  engine::Ref<engine::AudioSource> reloadAudioSource;
  engine::Ref<engine::AudioSource> quickreloadAudioSource;  // the bolt action
  int32_t damage = 0;

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;  // ends a flight under way: its steps read this weapon

  // ---- sounds ----
  void FireSound(float pitch);
  void AimSound();
  void ReloadSound();
  void ReloadSoundStop();
  void QuickReloadSound();

  // ---- the headshot flight ----
  // The bullet leaves the muzzle for aimInfo.damagePos and arrives in `duration` seconds of game time;
  // each step sets the time scale to slowMotionByBulletDistance(travel ratio). On arrival the time scale
  // found at the start is put back, the bullet bursts and hides, and onOver is called.
  // Runs as a routine of whoever starts it (the player); it checks that the weapon still exists after
  // every wait, and calls onOver even when the weapon or the bullet went away meanwhile. The curve is
  // read, not copied, while the bullet flies: it belongs to the player, who holds the weapon (a
  // weapon going away ends its flight, see OnDestroy).
  engine::Routine HeadshotBulletTime(AimInfo aimInfo, const engine::AnimationCurve& slowMotionByBulletDistance,
                                     float duration, std::function<void()> onOver);

  // ---- accessors ----
  engine::ParticleEffect* MuzzleFX() const { return muzzleFX.get(); }
  WeaponType Weapon_Type() const { return weaponType; }
  farshot::Bullet* Bullet() const { return bullet_.get(); }
  engine::Transform* mT() const { return mT_.get(); }

 private:
  farshot::Bullet* MakeBullet(engine::Transform* parent);

  engine::Ref<farshot::Bullet> bullet_;
  engine::Ref<engine::Transform> mT_;
  engine::TweenHandle flight_;
};

}  // namespace farshot
