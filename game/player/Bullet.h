#pragma once
// The visible bullet of the headshot sequence: shown at the muzzle when fired, flown to the head by the
// weapon's flight routine (which writes TravelRatio), burst into its impact effects on arrival, hidden.
// While fired it keeps its muzzle fire at the muzzle and flies its cartridge case out on a straight line,
// spinning, for 3 s of game time.
//
// Owned by its weapon (Weapon::Bullet): made hidden at the muzzle with the weapon, detached for its first
// flight and reused for later ones.
//
// Does NOT: move itself (the weapon's routine does), deal damage, or decide on the slow motion.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class MeshRenderer;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace farshot {

class Bullet : public engine::Component {
 public:
  // ---- designer values ----
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;      // shown and hidden as the bullet
  float bulletTimeDuration = 3.0f;                               // nothing reads it
  std::vector<engine::Ref<engine::ParticleEffect>> fireFx;       // muzzle fire, played when fired
  std::vector<engine::Ref<engine::ParticleEffect>> explosionFx;  // impact burst, played on arrival
  engine::Ref<engine::GameObject> bulletCase;
  engine::Vec3 bulletCaseEjectRotationMinSpeed{0.0f};  // degrees per second, per axis
  engine::Vec3 bulletCaseEjectRotationMaxSpeed{0.0f};
  engine::Vec2 bulletCaseEjectAngleRange{-60.0f, 60.0f};  // degrees
  engine::Vec2 bulletCaseEjectSpeedRange{2.0f, 5.0f};     // units per second
  std::shared_ptr<const engine::AudioClip> shootSFX;      // the arrival sound

  // Invoked when the bullet is shown and hidden.
  engine::Event<> onShow;
  engine::Event<> onHide;

  // ---- hooks ----
  void Awake() override;
  void Update() override;

  // ---- operations ----
  // Shows the bullet, plays the muzzle fire and throws the case out; firePos is the muzzle.
  void Fire(engine::Transform* firePos);
  // The arrival: the impact sound and burst; ends when no burst effect plays any more.
  engine::Routine Explode();
  void Show(bool show);
  // Switches every effect's object on or off; switching on plays it and the effects under it.
  static void EnableFx(const std::vector<engine::Ref<engine::ParticleEffect>>& fx, bool enable);

  // ---- state ----
  float TravelRatio() const { return travelRatio_; }
  void SetTravelRatio(float r) { travelRatio_ = r; }
  float BulletTimeDuration() const { return bulletTimeDuration; }
  bool isFired() const { return _isFired; }
  bool isShown() const { return shown_; }
  float firedDuration() const { return _firedDuration; }
  bool caseFlying() const { return caseFlying_; }

 private:
  bool AnyExplosionPlaying() const;

  bool _isFired = false;
  bool shown_ = true;
  engine::Ref<engine::Transform> _firePos;
  float _firedDuration = 0.0f;
  engine::Vec3 _bulletCaseInitialPosition{0.0f};
  engine::Quat _bulletCaseInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 _bulletCaseStartPosition{0.0f};
  engine::Vec3 _bulletCasePosition{0.0f};
  engine::Vec3 _bulletCaseRotation{0.0f};
  engine::Vec3 _bulletCaseEjectDirection{0.0f};
  float _bulletCaseEjectSpeed = 0.0f;
  float travelRatio_ = 0.0f;
  bool caseFlying_ = false;  // the case's flight outlasts the bullet's: 3 s from the shot
  float caseTime_ = 0.0f;
};

}  // namespace farshot
