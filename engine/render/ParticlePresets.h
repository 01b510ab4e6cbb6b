#pragma once
// What one particle effect looks like: up to three layers of CPU-simulated billboards, each with its
// own burst, emission rate, life, speed, spread, size, colour, gravity, drag and streak length.
// The built-in presets (muzzle flash, blood, sparks, dust, smoke, fire, explosion) all end by
// themselves: every layer stops emitting after its duration and every particle dies after its life.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class ParticlePreset { MuzzleFlash, Blood, Sparks, Dust, Smoke, Fire, Explosion };
inline constexpr int kParticlePresetCount = 7;

struct ParticleLayerDesc {
  int burst = 0;               // particles at the start
  float rate = 0;              // particles per second while emitting
  float duration = 0;          // seconds of emission at `rate`
  Vec2 lifetime{0.5f, 1.0f};   // seconds, uniform in [x, y]
  Vec2 speed{1.0f, 2.0f};      // metres per second along the spread cone
  float spread = 30;           // half-angle in degrees around the effect's direction (180 = all round)
  float spawnRadius = 0;       // metres around the effect's position
  Vec2 startSize{0.1f, 0.2f};  // metres, uniform in [x, y]
  float endSize = 0.5f;        // size at death as a fraction of the start size
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0;      // metres per second squared downwards (negative rises)
  float drag = 0;         // fraction of the speed lost per second
  float stretch = 0;      // streak length in seconds of velocity (0 = round)
  bool additive = false;  // light added on top (fire, flashes, sparks), drawn after the others
  float fadeIn = 0;       // fraction of the life over which the particle fades in (soft smoke)
};

struct ParticleEffectDesc {
  static constexpr int kMaxLayers = 3;
  ParticleLayerDesc layers[kMaxLayers];
  int layerCount = 0;
  // Seconds until the last particle can have died: when the effect is over at the latest.
  float MaxDuration() const;
};

class ParticlePresets {
 public:
  static const ParticleEffectDesc& Get(ParticlePreset preset);
  // "MuzzleFlash", "Blood", "Sparks", "Dust", "Smoke", "Fire", "Explosion".
  static std::string_view Name(ParticlePreset preset);
  static bool FromName(std::string_view name, ParticlePreset& out);
};

}  // namespace engine
