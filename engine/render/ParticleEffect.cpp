/*
 * Ties one running particle effect to a component's life. Play starts it and notes a fallback end
 * time, LateUpdate moves the emitter and notices the end, and disabling clears what is left.
 * playing_ stays set after a plain Stop, so LateUpdate still waits for the last particles before
 * it releases the object.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
ParticleSystem* Particles() { return RenderSystem::Get() ? &RenderSystem::Get()->particles() : nullptr; }
}  // namespace

void ParticleEffect::Play() {
  if (!isActiveAndEnabled() || isDestroying()) return;
  ParticleSystem* ps = Particles();
  if (ps) {
    ps->Stop(id_);
    id_ = ps->Play(effect.get(), transform().position(), transform().forward(), scale);
  }
  endTime_ = Time::time() + (effect ? effect->desc.MaxDuration() : 0.0f);
  playing_ = true;
}

void ParticleEffect::Stop(bool clear) {
  if (ParticleSystem* ps = Particles()) ps->Stop(id_, clear);
  if (clear || !Particles()) {
    id_ = {};
    endTime_ = Time::time();
  }
}

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  // Without a particle system or a live id the clock decides, using the end time set by Play.
  if (ParticleSystem* ps = Particles(); ps && id_) return ps->IsPlaying(id_);
  return Time::time() < endTime_;
}

void ParticleEffect::Start() {
  if (playOnStart) Play();
}

void ParticleEffect::LateUpdate() {
  if (!playing_) return;
  if (isPlaying()) {
    if (ParticleSystem* ps = Particles()) ps->SetPose(id_, transform().position(), transform().forward());
    return;
  }
  // Cleared before Release, so an OnDisable that follows from it returns at once.
  playing_ = false;
  id_ = {};
  if (destroyWhenDone) PrefabPool::Release(&gameObject());
}

void ParticleEffect::OnDisable() {
  if (!playing_) return;
  Stop(true);
  playing_ = false;
}

void ParticleEffect::OnDestroy() { OnDisable(); }

void ParticleEffect::OnReuse() {
  // One never started yet plays on its Start.
  if (playOnStart && hasStarted()) Play();
}

}  // namespace engine
