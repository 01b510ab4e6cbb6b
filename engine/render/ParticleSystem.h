#pragma once
// CPU-simulated billboard particles from pools sized up front: playing, simulating and drawing
// never allocate. Effects are addressed by generational ids, so an id kept after its effect ended
// is harmless (IsPlaying answers false, calls on it do nothing).
//
// An effect ends by itself once every layer has stopped emitting and its last particle has died;
// its slot is then free for the next Play. When the particle pool is full new particles are
// dropped (and counted) rather than stealing live ones.
//
// Does NOT draw: the renderer asks for the billboards with BuildQuads and draws them.
#include <cstdint>
#include <vector>

#include "engine/render/ParticlePresets.h"

namespace engine {

struct ParticleEffectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 = none
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ParticleEffectId, ParticleEffectId) = default;
};

// One corner of a billboard as the particle shader reads it.
struct ParticleVertex {
  Vec3 position;
  Vec3 uv;  // u, v, additive (0 or 1)
  Color color;
};

struct ParticleSystemDesc {
  int maxParticles = 4096;
  int maxEffects = 128;
  uint32_t seed = 0x5eed;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(const ParticleSystemDesc& desc = {});

  // ---- effects ----
  // Starts an effect at a point, emitting along dir (any length; zero means up), sized by scale
  // (sizes, speeds and spread radius; gravity too, so a big effect keeps its shape). Returns no id
  // when every effect slot is taken.
  ParticleEffectId Play(ParticlePreset preset, Vec3 position, Vec3 dir = Vec3(0, 1, 0), float scale = 1.0f);
  ParticleEffectId Play(const ParticleEffectDesc& desc, Vec3 position, Vec3 dir = Vec3(0, 1, 0), float scale = 1.0f);
  bool IsPlaying(ParticleEffectId id) const;
  // Stops emitting; the particles already out live on unless clear is set.
  void Stop(ParticleEffectId id, bool clear = false);
  // Moves the emitter (an effect that follows its object); particles already out stay in the world.
  void SetPose(ParticleEffectId id, Vec3 position, Vec3 dir);
  void Clear();

  // ---- simulation ----
  void Update(float dt);

  // ---- drawing ----
  // Writes four corners per live particle facing the camera (right and up are the camera's axes),
  // at most maxQuads: the blended particles first, then the additive ones, which glow on top.
  // Returns the number of quads written.
  int BuildQuads(Vec3 cameraPosition, Vec3 cameraRight, Vec3 cameraUp, ParticleVertex* out, int maxQuads) const;

  // ---- counts ----
  int liveParticles() const { return particleCount_; }
  int liveEffects() const { return effectCount_; }
  int maxParticles() const { return static_cast<int>(particles_.size()); }
  int droppedParticles() const { return dropped_; }

 private:
  struct Effect {
    ParticleEffectDesc desc;
    Vec3 position{0.0f};
    Vec3 dir{0, 1, 0};
    float scale = 1;
    float age = 0;
    float emitCarry[ParticleEffectDesc::kMaxLayers] = {};
    int live = 0;  // particles out
    uint32_t generation = 1;
    bool used = false;
    bool emitting = false;
  };
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color startColor, endColor;
    float age, life;
    float startSize, endSize;
    float gravity, drag, stretch, fadeIn;
    uint32_t effect;
    bool additive;
  };

  void Emit(uint32_t effectIndex, int layer, int count);
  void WriteQuad(const Particle& p, Vec3 camPos, Vec3 right, Vec3 up, ParticleVertex* q) const;
  Effect* Find(ParticleEffectId id);
  const Effect* Find(ParticleEffectId id) const;
  float Uniform(float lo, float hi);
  uint32_t NextRandom();

  std::vector<Effect> effects_;
  std::vector<Particle> particles_;  // the first particleCount_ are alive
  int particleCount_ = 0;
  int effectCount_ = 0;
  int dropped_ = 0;
  uint64_t rng_;
};

}  // namespace engine
