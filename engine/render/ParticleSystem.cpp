/*
 * Simulates billboard particles in two fixed pools, one of effects and one of particles, and turns
 * the live ones into camera-facing quads. Play copies a description into a free effect slot and
 * emits its bursts; Update then moves the particles, emits at each layer's rate and frees slots
 * that have stopped emitting and have no particles left. A particle holds the index of its
 * effect's slot and is counted in that effect's live, so a slot must not be reused while that
 * count is above zero. Live particles stay packed at the front of their pool, in no lasting order.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleEffectAsset.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vec3 SafeDir(Vec3 d) {
  float l = glm::length(d);
  return l > 1e-6f ? d / l : Vec3(0, 1, 0);
}
}  // namespace

// Both pools get at least one entry, whatever the description asks for. The seed goes through the
// generator's own step, so seed 0 does not start from state 0.
ParticleSystem::ParticleSystem(const ParticleSystemDesc& desc)
    : effects_(static_cast<size_t>(std::max(desc.maxEffects, 1))),
      particles_(static_cast<size_t>(std::max(desc.maxParticles, 1))),
      rng_(desc.seed * 6364136223846793005ull + 1442695040888963407ull) {}

uint32_t ParticleSystem::NextRandom() {
  // PCG32: a stream of its own, so drawing effects never disturbs the game's random numbers.
  uint64_t old = rng_;
  rng_ = old * 6364136223846793005ull + 1442695040888963407ull;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // Rotates right by rot. The mask turns the left shift into 0 when rot is 0, since shifting a
  // 32-bit value by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ParticleSystem::Uniform(float lo, float hi) {
  // The top 24 bits fit a float exactly, so t runs from 0 to just below 1.
  float t = static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f);
  return lo + (hi - lo) * t;
}

ParticleEffectId ParticleSystem::Play(const ParticleEffectAsset* effect, Vec3 position, Vec3 dir, float scale) {
  if (!effect || !effect->valid()) return {};
  return Play(effect->desc, position, dir, scale);
}

ParticleEffectId ParticleSystem::Play(const ParticleEffectDesc& desc, Vec3 position, Vec3 dir, float scale) {
  for (uint32_t i = 0; i < effects_.size(); ++i) {
    Effect& e = effects_[i];
    if (e.used) continue;
    e.desc = desc;
    e.position = position;
    e.dir = SafeDir(dir);
    e.scale = scale > 0 ? scale : 1.0f;
    e.age = 0;
    e.live = 0;
    e.used = true;
    e.emitting = true;
    for (float& c : e.emitCarry) c = 0;
    ++effectCount_;
    // Emit reads the slot's own copy of the description, so the fields above must be set first. If
    // the particle pool is full the effect still takes its slot, until Update retires it.
    for (int l = 0; l < desc.layerCount; ++l) Emit(i, l, desc.layers[l].burst);
    return ParticleEffectId{i, e.generation};
  }
  return {};
}

ParticleSystem::Effect* ParticleSystem::Find(ParticleEffectId id) {
  if (!id || id.slot >= effects_.size()) return nullptr;
  Effect& e = effects_[id.slot];
  // A slot's generation goes up when it is freed, so an old id does not match the slot's next
  // effect.
  return e.used && e.generation == id.generation ? &e : nullptr;
}

const ParticleSystem::Effect* ParticleSystem::Find(ParticleEffectId id) const {
  return const_cast<ParticleSystem*>(this)->Find(id);
}

bool ParticleSystem::IsPlaying(ParticleEffectId id) const { return Find(id) != nullptr; }

void ParticleSystem::Stop(ParticleEffectId id, bool clear) {
  Effect* e = Find(id);
  if (!e) return;
  // The slot is not freed here but in a later Update, once live is 0, so IsPlaying stays true
  // until then even with clear.
  e->emitting = false;
  if (clear) {
    for (int i = 0; i < particleCount_;) {
      if (particles_[static_cast<size_t>(i)].effect == id.slot) {
        // The last live particle fills the gap and i stays put, so the one moved in is tested too.
        particles_[static_cast<size_t>(i)] = particles_[static_cast<size_t>(--particleCount_)];
      } else {
        ++i;
      }
    }
    e->live = 0;
  }
}

void ParticleSystem::SetPose(ParticleEffectId id, Vec3 position, Vec3 dir) {
  if (Effect* e = Find(id)) {
    e->position = position;
    e->dir = SafeDir(dir);
  }
}

void ParticleSystem::Clear() {
  particleCount_ = 0;
  for (Effect& e : effects_) {
    if (e.used) ++e.generation;
    e.used = false;
  }
  effectCount_ = 0;
}

void ParticleSystem::Emit(uint32_t effectIndex, int layer, int count) {
  Effect& e = effects_[effectIndex];
  const ParticleLayerDesc& d = e.desc.layers[layer];
  // Orthonormal basis around the emission direction.
  Vec3 w = e.dir;
  // The helper axis must not be nearly parallel to w, or the cross product would be close to zero
  // and could not be normalised.
  Vec3 a = std::fabs(w.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 u = glm::normalize(glm::cross(a, w));
  Vec3 v = glm::cross(w, u);
  // A spread of 0 gives 1, a single direction; 180 gives -1, the whole sphere.
  float cosMax = std::cos(std::clamp(d.spread, 0.0f, 180.0f) * kDegToRad);
  for (int n = 0; n < count; ++n) {
    if (particleCount_ >= static_cast<int>(particles_.size())) {
      // With 10 asked for and room for 4, n is 4 here and 6 count as dropped.
      dropped_ += count - n;
      return;
    }
    // Uniform direction in the spherical cap of the spread angle.
    float cosT = 1.0f - Uniform(0, 1) * (1.0f - cosMax);
    // Equal steps of cosT cover equal areas of a sphere, so the even draw above does not crowd the
    // middle of the cone. The max keeps rounding from putting a negative under the root.
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = Uniform(0, 6.28318530718f);
    Vec3 dir = u * (std::cos(phi) * sinT) + v * (std::sin(phi) * sinT) + w * cosT;
    Vec3 offset(0.0f);
    if (d.spawnRadius > 0) {
      Vec3 r(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
      // The axes are drawn separately, so the offsets fill a cube with a half-edge of spawnRadius
      // * scale.
      offset = r * (d.spawnRadius * e.scale);
    }
    Particle& p = particles_[static_cast<size_t>(particleCount_++)];
    p.position = e.position + offset;
    p.velocity = dir * (Uniform(d.speed.x, d.speed.y) * e.scale);
    p.startColor = d.startColor;
    p.endColor = d.endColor;
    p.age = 0;
    // WriteQuad divides by life, so it must stay above zero.
    p.life = std::max(Uniform(d.lifetime.x, d.lifetime.y), 1e-3f);
    p.startSize = Uniform(d.startSize.x, d.startSize.y) * e.scale;
    p.endSize = p.startSize * d.endSize;
    p.gravity = d.gravity * e.scale;
    p.drag = d.drag;
    p.stretch = d.stretch;
    p.fadeIn = d.fadeIn;
    p.effect = effectIndex;
    p.additive = d.additive;
    ++e.live;
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0) return;
  // Age and move; the dead are swapped out with the last live particle.
  for (int i = 0; i < particleCount_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.life) {
      --effects_[p.effect].live;
      // The effect's count is lowered first, because this overwrites p. i is not advanced, so the
      // particle moved in gets its own step.
      p = particles_[static_cast<size_t>(--particleCount_)];
      continue;
    }
    p.velocity.y -= p.gravity * dt;
    // The clamp stops strong drag from reversing the motion: drag 5 with dt 0.3 would give a
    // factor of -0.5.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
  // Emit and retire effects.
  for (uint32_t i = 0; i < effects_.size(); ++i) {
    Effect& e = effects_[i];
    if (!e.used) continue;
    e.age += dt;
    if (e.emitting) {
      bool any = false;
      for (int l = 0; l < e.desc.layerCount; ++l) {
        const ParticleLayerDesc& d = e.desc.layers[l];
        if (d.rate <= 0 || e.age - dt >= d.duration) continue;
        // Only the part of this step inside the duration counts: with duration 0.5 and steps of
        // 0.2, the third step emits for 0.1 seconds.
        float active = std::min(e.age, d.duration) - (e.age - dt);
        e.emitCarry[l] += d.rate * active;
        int n = static_cast<int>(e.emitCarry[l]);
        // The fraction carries over, so low rates still emit: 0.8 per step gives 0, then 1 with
        // 0.6 kept.
        e.emitCarry[l] -= static_cast<float>(n);
        Emit(i, l, n);
        if (e.age < d.duration) any = true;
      }
      e.emitting = any;
    }
    if (!e.emitting && e.live <= 0) {
      e.used = false;
      ++e.generation;
      // Generation 0 means no effect, so the wrap skips it.
      if (e.generation == 0) e.generation = 1;
      --effectCount_;
    }
  }
}

int ParticleSystem::BuildQuads(Vec3 camPos, Vec3 right, Vec3 up, ParticleVertex* out, int maxQuads) const {
  int n = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < particleCount_ && n < maxQuads; ++i) {
      const Particle& p = particles_[static_cast<size_t>(i)];
      // Both passes share maxQuads, so additive particles are the first left out when room runs
      // short.
      if (p.additive != (pass == 1)) continue;
      WriteQuad(p, camPos, right, up, out + n * 4);
      ++n;
    }
  return n;
}

void ParticleSystem::WriteQuad(const Particle& p, Vec3 camPos, Vec3 right, Vec3 up, ParticleVertex* q) const {
  float t = p.age / p.life;
  float half = (p.startSize + (p.endSize - p.startSize) * t) * 0.5f;
  Color c = p.startColor + (p.endColor - p.startColor) * t;
  if (p.fadeIn > 0 && t < p.fadeIn) c.a *= t / p.fadeIn;
  Vec3 ax = right * half, ay = up * half;
  Vec3 base = p.position;
  if (p.stretch > 0) {
    // A streak: long along the velocity, thin across it, still facing the camera.
    float speed = glm::length(p.velocity);
    if (speed > 1e-4f) {
      Vec3 along = p.velocity / speed;
      // Perpendicular to both the motion and the line of sight. It vanishes when the particle
      // flies straight along that line, and the round quad is kept.
      Vec3 side = glm::cross(along, camPos - p.position);
      float sl = glm::length(side);
      if (sl > 1e-6f) {
        ax = side / sl * half;
        float len = std::max(speed * p.stretch, half);
        ay = along * (len * 0.5f);
        // The particle is the head of its streak: at speed 10 and stretch 0.05 the quad trails 0.5
        // metres behind it.
        base = p.position - along * (len * 0.5f);
      }
    }
  }
  float add = p.additive ? 1.0f : 0.0f;
  q[0] = {base - ax - ay, Vec3(0, 0, add), c};
  q[1] = {base + ax - ay, Vec3(1, 0, add), c};
  q[2] = {base + ax + ay, Vec3(1, 1, add), c};
  q[3] = {base - ax + ay, Vec3(0, 1, add), c};
}

}  // namespace engine
