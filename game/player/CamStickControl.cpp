/*
 * Eases the stick and its camera towards shared wanted values after each frame's updates, or
 * places them beside a flying bullet. Awake takes the resting pose from the scene's camera and
 * seeds the wanted, moving and base values alike, so the first frames start without a glide. The
 * sniper and FPS handlers only store the scoped view; onAim then chooses between that and the base
 * view. LateUpdate picks NormalStep or HeadshotStep, and the flight leaves the moving values
 * alone, so the normal follow resumes from where it stood.
 */
#include "game/player/CamStickControl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/player/Aim.h"
#include "game/player/Bullet.h"
#include "game/player/Player_Soldier.h"
#include "game/player/Weapon.h"

namespace farshot {

using engine::Quat;
using engine::Vec3;

void CamStickControl::Awake() {
  instance = engine::Ref<CamStickControl>(this);
  stickT = engine::Ref<engine::Transform>(&transform());
  engine::Camera* c = gameObject().GetComponentInChildren<engine::Camera>(true);
  cam = engine::Ref<engine::Camera>(c);
  camT = engine::Ref<engine::Transform>(c ? &c->transform() : nullptr);
  if (c) {
    baseFOV_ = AimFOV = moveFOV = c->fieldOfView;
    baseCamRot = c->transform().localRotation();
    AimGap = moveGap = baseGap_ = c->transform().localPosition();
  } else {
    // Without a camera the base view keeps its initial 60 degrees and a zero gap, and the later
    // steps skip the camera but still move the stick.
    AimFOV = moveFOV = baseFOV_;
    AimGap = moveGap = baseGap_ = Vec3(0.0f);
  }
  weaponAimFOV_ = baseFOV_;
  AimPos = movePos = transform().position();
  baseRot = AimRot = moveRot = transform().rotation();
  RotDiff = Vec3(0.0f);

  engine::GameObject* look = engine::GameObject::Create("BulletTimeLookAt", &transform());
  _bulletTimeLookAt = engine::Ref<engine::GameObject>(look);

  EventManager::onStartRotChanged.Add(this, &CamStickControl::onStartRotChanged);
  EventManager::onEnemyEscape.Subscribe(this, &CamStickControl::onEnemyEscape);
}

void CamStickControl::OnEnable() { Subscribe(true); }

// The aim probe's canvas is looked for on the first frame, when every object of the scene exists
// (the rig may be created before the canvas).
void CamStickControl::Start() {
  // A canvas set by the designer wins; otherwise the first active object with an Aim is kept. With
  // none found the rig runs without a trailing crosshair.
  if (aimCanvas) return;
  engine::Engine::Get().ForEachObject([this](engine::GameObject& o) {
    if (!aimCanvas && o.activeInHierarchy() && o.GetComponent<Aim>())
      aimCanvas = engine::Ref<engine::Transform>(&o.transform());
  });
}

void CamStickControl::OnDestroy() {
  Subscribe(false);
  EventManager::onEnemyEscape.Unsubscribe(this, &CamStickControl::onEnemyEscape);
  EventManager::onStartRotChanged.Remove(this, &CamStickControl::onStartRotChanged);
  // A newer rig may already have put itself in the static, so it is cleared only while it still
  // points here.
  if (instance.get() == this) instance.reset();
}

// The enable-time subscriptions are made once; a rig switched off and on again does not add them twice.
void CamStickControl::Subscribe(bool on) {
  if (on == subscribed_) return;
  subscribed_ = on;
  if (on) {
    EventManager::onCameraShake.Add(this, &CamStickControl::onCameraShake);
    EventManager::onAim.Add(this, &CamStickControl::onAim);
    EventManager::onFPSCamera.Add(this, &CamStickControl::onFPSCamera);
    EventManager::onSniperCamera.Add(this, &CamStickControl::onSniperCamera);
    EventManager::onGameStart.Add(this, &CamStickControl::onGameStart);
    EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &CamStickControl::OnHeadshotBulletTimeBegin);
    EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &CamStickControl::OnHeadshotBulletTimeEnd);
  } else {
    EventManager::onCameraShake.Remove(this, &CamStickControl::onCameraShake);
    EventManager::onAim.Remove(this, &CamStickControl::onAim);
    EventManager::onFPSCamera.Remove(this, &CamStickControl::onFPSCamera);
    EventManager::onSniperCamera.Remove(this, &CamStickControl::onSniperCamera);
    EventManager::onGameStart.Remove(this, &CamStickControl::onGameStart);
    EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &CamStickControl::OnHeadshotBulletTimeBegin);
    EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &CamStickControl::OnHeadshotBulletTimeEnd);
  }
}

// ---- bus handlers ----

void CamStickControl::onAim(bool state) {
  isAiming_ = state;
  if (_isHeadshotBulletTime) return;
  AimFOV = state ? weaponAimFOV_ : baseFOV_;
  AimGap = state ? weaponAimGap_ : baseGap_;
}

// A machine gun has no scope: its aim keeps the unscoped view, whatever zoom the mode asks for.
void CamStickControl::onSniperCamera(float fovRatio) {
  if (const Player_Soldier* p = Player_Soldier::Current())
    if (const Weapon* w = p->weapon(); w && w->Weapon_Type() == WeaponType::MachineGun) return onFPSCamera();
  // Stored for the next onAim(true); a scope that is already open keeps its zoom. A ratio of 0.25
  // on a base of 60 gives 15 degrees.
  weaponAimFOV_ = baseFOV_ * fovRatio;
  weaponAimGap_ = Vec3(0.0f);
}

void CamStickControl::onFPSCamera() {
  weaponAimFOV_ = baseFOV_;
  weaponAimGap_ = Vec3(0.0f);
}

// Shakes for half the time asked, so 0.2 gives 0.1 s, and a new call replaces what is left of the
// old one. The negative switch time makes the next step draw a fresh offset at once.
void CamStickControl::onCameraShake(float duration) {
  shakeDuration_ = duration * 0.5f;
  dummyShakeSwitch = -1.0f;
}

void CamStickControl::onGameStart() {
  AimGap = baseGap_;
  AimRot = baseRot;
}

void CamStickControl::onEnemyEscape(engine::Transform* escapeT) {
  if (escapeT) AimPos = escapeT->position() + Vec3(0.0f, 2.0f, 0.0f);
}

// Replaces the yaw and keeps pitch and roll. The moving rotation is set as well as the wanted one,
// so the rig snaps to the new heading instead of swinging to it.
void CamStickControl::onStartRotChanged(float yRot) {
  Vec3 e = transform().eulerAngles();
  e.y = yRot;
  transform().SetEulerAngles(e);
  baseRot = AimRot = moveRot = transform().rotation();
}

// The bullet may be null when the player has no weapon. LateUpdate then stays with the normal
// step, though onAim remains held back until the end event.
void CamStickControl::OnHeadshotBulletTimeBegin(Bullet* bullet, AimInfo) {
  _bullet = engine::Ref<Bullet>(bullet);
  _isHeadshotBulletTime = true;
}

void CamStickControl::OnHeadshotBulletTimeEnd() {
  _bullet.reset();
  _isHeadshotBulletTime = false;
}

// ---- every frame ----

engine::Transform* CamStickControl::bulletTimeLookAt() const {
  engine::GameObject* o = _bulletTimeLookAt.get();
  return o ? &o->transform() : nullptr;
}

// With a threshold of 0.75, a travel ratio of 0.375 gives 0.5, and 0.9 is cut to 0.75 and gives 1.
// The camera thus reaches its end pose before the bullet arrives.
float CamStickControl::HeadshotProgress(float travelRatio) const {
  const float h = headshotBulletTimeEndRotationTravelThreshold;
  if (h <= 0.0f) return 1.0f;  // a threshold of 0 means "at the end rotation from the start"
  return std::min(travelRatio, h) / h;
}

void CamStickControl::LateUpdate() {
  // A bullet that vanished mid-flight (its scene ends) leaves the rig in its normal mode.
  if (_isHeadshotBulletTime && _bullet)
    HeadshotStep();
  else
    NormalStep(engine::Time::deltaTime());
}

void CamStickControl::NormalStep(float dt) {
  engine::Transform* camera = camT.get();
  // HeadshotStep leaves the camera at the identity rotation, so its resting rotation is put back
  // here.
  if (camera) camera->SetLocalRotation(baseCamRot);

  // Each value covers a share of its remaining distance: at 10 per second a 0.02 s frame covers a
  // fifth. The cap at 1 keeps a long frame from overshooting the target.
  movePos = movePos + (AimPos - movePos) * std::min(dt * LerpPosSpeed, 1.0f);
  moveRot = engine::Slerp(moveRot, AimRot, std::min(dt * LerpRotSpeed, 1.0f));
  moveGap = moveGap + (AimGap - moveGap) * std::min(dt * LerpGapSpeed, 1.0f);
  moveFOV = moveFOV + (AimFOV - moveFOV) * std::min(dt * LerpFOVSpeed, 1.0f);

  if (shakeDuration_ > 0.0f) {
    // A new offset is drawn whenever the 0.01 s switch time runs out, which means every frame at
    // ordinary frame rates.
    if (dummyShakeSwitch <= 0.0f) {
      shakeVector_ = engine::Random::InsideUnitSphere() * shakeAmount * 2.0f;
      dummyShakeSwitch = shakeSwitch;
    }
    shakeDuration_ -= dt;
    dummyShakeSwitch -= dt;
  } else {
    shakeVector_ = Vec3(0.0f);
  }

  engine::Transform& stick = transform();
  // Shake and RotDiff go only into the transform, never into movePos or moveRot, so they cannot
  // build up from frame to frame.
  stick.SetPosition(movePos + shakeVector_);
  stick.SetRotation(moveRot);
  stick.SetEulerAngles(stick.eulerAngles() + RotDiff);

  if (camera) camera->SetLocalPosition(moveGap);
  if (engine::Camera* c = cam.get()) c->fieldOfView = moveFOV;

  // The crosshair trails the camera's turns a little, and the aim ray through it with it: the canvas
  // turns after the camera, and the screen point it points at is where the crosshair stands.
  if (engine::Transform* canvas = aimCanvas.get(); canvas && camera) {
    // Read after the stick has moved, so the canvas follows this frame's camera. Its position is
    // copied exactly; only its rotation lags, with the second, constant step closing the remainder
    // that the slerp would only approach.
    const Quat camRot = camera->rotation();
    canvas->SetPosition(camera->position());
    Quat r = engine::Slerp(canvas->rotation(), camRot, std::min(dt * 20.0f, 1.0f));
    canvas->SetRotation(engine::RotateTowards(r, camRot, dt * 5.0f));
    if (Aim* aim = canvas->gameObject().GetComponent<Aim>())
      if (const engine::Camera* c = cam.get()) aim->SetTrailOffset(TrailOffset(*c, canvas->rotation()));
  }
}

engine::Vec2 CamStickControl::TrailOffset(const engine::Camera& c, Quat canvasRot) {
  const Vec3 from = c.transform().position();
  // The line starts at the camera itself, so the length of 10 does not affect which pixel it
  // meets.
  const Vec3 ahead = from + canvasRot * engine::kForward * 10.0f;
  // A canvas turned so far that it points behind the camera has no screen point: no offset then.
  if (glm::dot(ahead - from, c.transform().rotation() * engine::kForward) <= 0.0f) return engine::Vec2(0.0f);
  const engine::Vec2 centre(c.ViewportToScreenPoint({0.5f, 0.5f, 0.0f}));
  return engine::Vec2(c.WorldToScreenPoint(ahead)) - centre;
}

// Needs a live bullet, which LateUpdate has checked. The pose is set outright with no easing,
// since the bullet's travel ratio already drives it.
void CamStickControl::HeadshotStep() {
  Bullet* bullet = _bullet.get();
  engine::Transform* camera = camT.get();
  if (camera) {
    camera->SetLocalRotation(baseCamRot);
    camera->SetLocalRotation(engine::Identity());
  }
  const float p = HeadshotProgress(bullet->TravelRatio());
  const Quat R = engine::Slerp(engine::Euler(headshotBulletTimeCameraStartRotation),
                               engine::Euler(headshotBulletTimeCameraEndRotation), p);
  const engine::Transform& bt = bullet->transform();
  const Vec3 bulletPos = bt.position();
  // Only the bullet's heading turns the camera's distance, so a steep shot does not tilt it, while
  // the look-at offset below follows the bullet's full rotation.
  const Quat Y = engine::AngleAxis(bt.eulerAngles().y, engine::kUp);

  engine::Transform& stick = transform();
  stick.SetPosition(bulletPos + R * (Y * headshotBulletTimeCameraDistance.GetValue(p)));
  const Vec3 lookAt = bulletPos + bt.rotation() * headshotBulletTimeCameraLookAtOffset.GetValue(p);
  if (engine::Transform* look = bulletTimeLookAt()) look->SetPosition(lookAt);
  stick.LookAt(lookAt, engine::kUp);
  if (engine::Camera* c = cam.get()) c->fieldOfView = headshotBulletTimeFov.Evaluate(p);
}

}  // namespace farshot
