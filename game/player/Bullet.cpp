#include "game/player/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/TarnEngine.h"

namespace farshot {

namespace {
// The effect and those under it, kept between shots (made before main, not at the first shot).
std::vector<engine::ParticleEffect*> g_effects = [] {
  std::vector<engine::ParticleEffect*> v;
  v.reserve(32);
  return v;
}();
}  // namespace

using engine::Vec3;

void Bullet::Awake() {
  if (engine::GameObject* c = bulletCase.get()) {
    _bulletCaseInitialPosition = c->transform().localPosition();
    _bulletCaseInitialRotation = c->transform().localRotation();
  }
}

void Bullet::Show(bool show) {
  shown_ = show;
  for (auto& r : renderers)
    if (engine::MeshRenderer* mr = r.get()) mr->setEnabled(show);
  if (show) {
    onShow.Invoke();
  } else {
    _isFired = false;
    onHide.Invoke();
  }
}

void Bullet::EnableFx(const std::vector<engine::Ref<engine::ParticleEffect>>& fx, bool enable) {
  for (auto& ref : fx) {
    engine::ParticleEffect* e = ref.get();
    if (!e) continue;
    e->gameObject().SetActive(enable);
    if (!enable) continue;
    std::vector<engine::ParticleEffect*>& all = g_effects;
    all.clear();
    e->gameObject().GetComponentsInChildren<engine::ParticleEffect>(all);
    for (engine::ParticleEffect* sub : all) sub->Play();
  }
}

void Bullet::Fire(engine::Transform* firePos) {
  Show(true);
  _firePos = engine::Ref<engine::Transform>(firePos);
  travelRatio_ = 0.0f;
  _firedDuration = 0.0f;
  _isFired = true;
  EnableFx(fireFx, true);

  if (engine::GameObject* c = bulletCase.get()) {
    c->transform().SetLocalPosition(_bulletCaseInitialPosition);
    c->transform().SetLocalRotation(_bulletCaseInitialRotation);
    c->SetActive(true);
    _bulletCaseStartPosition = c->transform().position();
    _bulletCasePosition = Vec3(0.0f);
    _bulletCaseRotation =
        Vec3(engine::Random::Range(bulletCaseEjectRotationMinSpeed.x, bulletCaseEjectRotationMaxSpeed.x),
             engine::Random::Range(bulletCaseEjectRotationMinSpeed.y, bulletCaseEjectRotationMaxSpeed.y),
             engine::Random::Range(bulletCaseEjectRotationMinSpeed.z, bulletCaseEjectRotationMaxSpeed.z));
    const float angle = engine::Random::Range(bulletCaseEjectAngleRange.x, bulletCaseEjectAngleRange.y);
    _bulletCaseEjectDirection = engine::AngleAxis(angle, engine::kRight) * transform().up();
    _bulletCaseEjectSpeed = engine::Random::Range(bulletCaseEjectSpeedRange.x, bulletCaseEjectSpeedRange.y);
    caseFlying_ = true;
    caseTime_ = 0.0f;
  }
}

void Bullet::Update() {
  const float dt = engine::Time::deltaTime();
  if (_isFired) {
    _firedDuration += dt;
    if (engine::Transform* muzzle = _firePos.get())
      for (auto& ref : fireFx)
        if (engine::ParticleEffect* e = ref.get()) e->transform().SetPosition(muzzle->position());
  }
  // The case flies on its own clock: it keeps going after the bullet has hidden, for 3 s from the shot.
  if (!caseFlying_) return;
  caseTime_ += dt;
  engine::GameObject* c = bulletCase.get();
  if (!c) return;
  if (caseTime_ > 3.0f) {
    c->SetActive(false);
    caseFlying_ = false;
    return;
  }
  _bulletCasePosition = _bulletCasePosition + _bulletCaseEjectDirection * dt * _bulletCaseEjectSpeed;
  c->transform().SetPosition(_bulletCaseStartPosition + _bulletCasePosition);
  c->transform().Rotate(_bulletCaseRotation * dt, engine::Space::Self);
}

bool Bullet::AnyExplosionPlaying() const {
  for (auto& ref : explosionFx)
    if (engine::ParticleEffect* e = ref.get(); e && e->isPlaying()) return true;
  return false;
}

engine::Routine Bullet::Explode() {
  if (shootSFX) TarnEngine::PlaySound(shootSFX, TarnEngine::RandomPitch::No);
  EnableFx(explosionFx, true);
  // The routine may be run by another component (the weapon's flight runs on the player), so it checks
  // that the bullet still exists rather than trusting `this`. The handle lives in the routine's frame
  // and the condition refers to it (one reference: no heap for the condition).
  const engine::Ref<Bullet> self(this);
  engine::WaitWhile bursting([&self] { return self && self->AnyExplosionPlaying(); });
  co_await bursting;
}

}  // namespace farshot
