/*
 * Ties the player-side component types and their designer-set members to text names in the
 * engine's registry. RegisterPlayerTypes is the entry point: it adds Aim, hands over to
 * RegisterMarksmanTypes for the soldier, weapon, bullet and camera rig, then adds the overlay
 * types, so Aim is already in when Aim_Sniper and Aim_FPS name it as their base. Each field entry
 * pairs a string with a member pointer; the string is a key of its own, so renaming the member in
 * C++ leaves the key as it was. Run-time state such as the soldier's ammoCount has no entry.
 */
#include "game/player/RegisterPlayerTypes.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/player/Aim.h"
#include "game/player/AimCanvasSwitch.h"
// ---- the marksman, weapons, bullet and camera rig ----
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderFields.h"
#include "game/player/Bullet.h"
#include "game/player/CamStickControl.h"
#include "game/player/PlayerTouch.h"
#include "game/player/Player_Soldier.h"
#include "game/player/SkinObj.h"
#include "game/player/Weapon.h"
// ---- the aim overlays ----
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFieldTraits.h"
#include "game/player/Aim_FPS.h"
#include "game/player/Aim_Sniper.h"

namespace farshot {

namespace {
void RegisterMarksmanTypes() {
  using engine::Registry;
  Registry::Component<CamStickControl>("CamStickControl")
      .Field("aimCanvas", &CamStickControl::aimCanvas)
      .Field("headshotBulletTimeFov", &CamStickControl::headshotBulletTimeFov)
      .Field("headshotBulletTimeCameraDistance", &CamStickControl::headshotBulletTimeCameraDistance)
      .Field("headshotBulletTimeCameraStartRotation", &CamStickControl::headshotBulletTimeCameraStartRotation)
      .Field("headshotBulletTimeCameraEndRotation", &CamStickControl::headshotBulletTimeCameraEndRotation)
      .Field("headshotBulletTimeCameraLookAtOffset", &CamStickControl::headshotBulletTimeCameraLookAtOffset)
      .Field("headshotBulletTimeEndRotationTravelThreshold",
             &CamStickControl::headshotBulletTimeEndRotationTravelThreshold);
  // This bulletTimeDuration is a separate value from the Player_Soldier field of the same name.
  // Weapon::HeadshotBulletTime takes its flight time as an argument and does not read the one on
  // the bullet.
  Registry::Component<Bullet>("Bullet")
      .Field("renderers", &Bullet::renderers)
      .Field("bulletTimeDuration", &Bullet::bulletTimeDuration)
      .Field("fireFx", &Bullet::fireFx)
      .Field("explosionFx", &Bullet::explosionFx)
      .Field("bulletCase", &Bullet::bulletCase)
      .Field("bulletCaseEjectRotationMinSpeed", &Bullet::bulletCaseEjectRotationMinSpeed)
      .Field("bulletCaseEjectRotationMaxSpeed", &Bullet::bulletCaseEjectRotationMaxSpeed)
      .Field("bulletCaseEjectAngleRange", &Bullet::bulletCaseEjectAngleRange)
      .Field("bulletCaseEjectSpeedRange", &Bullet::bulletCaseEjectSpeedRange)
      .Field("shootSFX", &Bullet::shootSFX);
  // The private bullet_, mT_ and flight_ stay out because Awake or a flight fills them. weaponType
  // must hold its final value before Awake runs: the hidden bullet is made there, and only for a
  // Sniper.
  Registry::Component<Weapon>("Weapon")
      .Field("muzzleFX", &Weapon::muzzleFX)
      .Field("bulletSpawn", &Weapon::bulletSpawn)
      .Field("bulletPrefab", &Weapon::bulletPrefab)
      .Field("weaponType", &Weapon::weaponType)
      .Field("fireAudioSource", &Weapon::fireAudioSource)
      .Field("effectAudioSource", &Weapon::effectAudioSource)
      .Field("reloadAudioSource", &Weapon::reloadAudioSource)
      .Field("quickreloadAudioSource", &Weapon::quickreloadAudioSource)
      .Field("damage", &Weapon::damage);
  // May be left unset: AttachWeapon then hangs the weapon on the model's own transform.
  Registry::Component<SkinObj>("SkinObj").Field("weaponSocket", &SkinObj::weaponSocket);
  // Inherit names Agent as the base, so the list holds only the eight values that Player_Soldier
  // itself declares. weaponPrefab counts only while overrideWeaponPrefab is on.
  Registry::Component<Player_Soldier>("Player_Soldier")
      .Inherit<Agent>()
      .Field("bulletTimeSlowMotion", &Player_Soldier::bulletTimeSlowMotion)
      .Field("bulletTimeMaxCount", &Player_Soldier::bulletTimeMaxCount)
      .Field("bulletTimeDuration", &Player_Soldier::bulletTimeDuration)
      .Field("overrideWeaponPrefab", &Player_Soldier::overrideWeaponPrefab)
      .Field("weaponPrefab", &Player_Soldier::weaponPrefab)
      .Field("sensivity", &Player_Soldier::sensivity)
      .Field("maxX", &Player_Soldier::maxX)
      .Field("maxY", &Player_Soldier::maxY);
  // Registered by name alone; no member of it is offered for setting.
  Registry::Component<PlayerTouch>("PlayerTouch");
}
}  // namespace

void RegisterPlayerTypes() {
  using engine::Registry;
  Registry::Component<Aim>("Aim")
      .Field("recoilVector", &Aim::recoilVector)
      .Field("aimIndicator", &Aim::aimIndicator)
      .Field("bulletImpacts", &Aim::bulletImpacts)
      .Field("bloodImpacts", &Aim::bloodImpacts)
      .Field("metalImpacts", &Aim::metalImpacts);

  RegisterMarksmanTypes();
  Registry::Component<AimCanvasSwitch>("AimCanvasSwitch")
      .Field("sniperCanvas", &AimCanvasSwitch::sniperCanvas)
      .Field("machineGunCanvas", &AimCanvasSwitch::machineGunCanvas);

  // ---- the aim overlays: the sniper's scope and the machine gun's crosshair ----
  Registry::Component<Aim_Sniper>("Aim_Sniper")
      .Inherit<Aim>()
      .Field("aimClip", &Aim_Sniper::aimClip)
      .Field("aimEndClip", &Aim_Sniper::aimEndClip)
      .Field("hideClip", &Aim_Sniper::hideClip)
      .Field("aimTarget", &Aim_Sniper::aimTarget)
      .Field("aimOutside", &Aim_Sniper::aimOutside)
      .Field("aimHole", &Aim_Sniper::aimHole);
  Registry::Component<Aim_FPS>("Aim_FPS")
      .Inherit<Aim>()
      .Field("recoilIndicatorsParent", &Aim_FPS::recoilIndicatorsParent)
      .Field("spreadScale", &Aim_FPS::spreadScale);
}

}  // namespace farshot
