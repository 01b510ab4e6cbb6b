#pragma once
// The camera rig of a level: a pivot (the stick, this object) with the game camera as its child.
//
// Nobody else moves the camera. Other parts write the wanted values below (the player writes AimRot and
// RotDiff every frame) or raise bus events; after every frame's updates the rig moves the real stick and
// camera towards them at the follow rates, adds the recoil offset and the shake, and drags the aim canvas
// after the camera. Between onHeadshotBulletTimeBegin and onHeadshotBulletTimeEnd it rides beside the
// flying bullet instead, along the designer's five curves, by the bullet's travel ratio.
//
// The shared values are statics: they outlive the scene (the next rig sets them again on creation).
//
// Does NOT: move the player, cast the aim ray, or allocate per frame (the look-at point is made once).
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/AimInfo.h"
#include "game/core/AnimationCurveVector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace farshot {

class Bullet;

class CamStickControl : public engine::Component {
 public:
  // ---- shared values (one set per run) ----
  static inline engine::Ref<CamStickControl> instance;
  static inline engine::Ref<engine::Camera> cam;
  static inline float LerpPosSpeed = 10.0f;  // per second
  static inline float LerpRotSpeed = 20.0f;
  static inline float LerpGapSpeed = 10.0f;
  static inline float LerpFOVSpeed = 10.0f;
  static inline engine::Vec3 AimPos{0.0f};                    // wanted stick position
  static inline engine::Quat AimRot{1.0f, 0.0f, 0.0f, 0.0f};  // wanted stick rotation
  static inline engine::Vec3 RotDiff{0.0f};                   // Euler offset (degrees) added after it
  static inline engine::Vec3 AimGap{0.0f};                    // wanted camera position under the stick
  static inline float AimFOV = 60.0f;                         // wanted vertical field of view, degrees

  // ---- designer values ----
  // The aim probe's canvas, dragged after the camera; when not set, the object of the scene's active Aim.
  engine::Ref<engine::Transform> aimCanvas;
  engine::AnimationCurve headshotBulletTimeFov = engine::AnimationCurve::Constant(0.0f, 1.0f, 30.0f);
  AnimationCurveVector3 headshotBulletTimeCameraDistance;
  engine::Vec3 headshotBulletTimeCameraStartRotation{0.0f};
  engine::Vec3 headshotBulletTimeCameraEndRotation{0.0f};
  AnimationCurveVector3 headshotBulletTimeCameraLookAtOffset;
  float headshotBulletTimeEndRotationTravelThreshold = 0.75f;

  // ---- hooks ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- bus handlers ----
  void onAim(bool state);
  void onSniperCamera(float fovRatio);
  void onFPSCamera();
  void onCameraShake(float duration);
  void onGameStart();
  void onEnemyEscape(engine::Transform* escapeT);
  void onStartRotChanged(float yRot);
  void OnHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void OnHeadshotBulletTimeEnd();

  // ---- state (read by tests and tools) ----
  bool isHeadshotBulletTime() const { return _isHeadshotBulletTime; }
  bool isAiming() const { return isAiming_; }
  float weaponAimFOV() const { return weaponAimFOV_; }
  engine::Vec3 weaponAimGap() const { return weaponAimGap_; }
  float baseFOV() const { return baseFOV_; }
  engine::Vec3 baseGap() const { return baseGap_; }
  float shakeDuration() const { return shakeDuration_; }
  engine::Vec3 shakeVector() const { return shakeVector_; }
  engine::Transform* bulletTimeLookAt() const;
  // Headshot progress for a travel ratio: 0..1 over the first `threshold` of the path, then 1.
  float HeadshotProgress(float travelRatio) const;
  // Where a canvas turned canvasRot points on the camera's screen, from the screen's middle (pixels).
  static engine::Vec2 TrailOffset(const engine::Camera& c, engine::Quat canvasRot);

 private:
  void NormalStep(float dt);
  void HeadshotStep();
  void Subscribe(bool on);

  bool _isHeadshotBulletTime = false;
  engine::Ref<Bullet> _bullet;
  engine::Ref<engine::GameObject> _bulletTimeLookAt;
  engine::Ref<engine::Transform> stickT, camT;
  engine::Vec3 movePos{0.0f};
  engine::Quat moveRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 moveGap{0.0f};
  float moveFOV = 60.0f;
  engine::Vec3 shakeVector_{0.0f};
  engine::Quat baseRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat baseCamRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 baseGap_{0.0f};
  float baseFOV_ = 60.0f;
  float shakeDuration_ = 0.0f;
  float shakeAmount = 0.09f;
  float shakeSwitch = 0.01f;
  float dummyShakeSwitch = 0.07f;
  bool isAiming_ = false;
  float weaponAimFOV_ = 60.0f;
  engine::Vec3 weaponAimGap_{0.0f};
  bool subscribed_ = false;
};

}  // namespace farshot
