/*
 * Holds the built-in particle effects as code and finds them by enum value or by name. Each
 * builder fills one to three layers and passes them to Make; Get builds the whole table on first
 * use and hands out references into it. The table, kNames and the ParticlePreset enum are matched
 * by position alone, so a new preset has to take the same place in all three.
 */
#include "engine/render/ParticlePresets.h"

#include <algorithm>

namespace engine {

float ParticleEffectDesc::MaxDuration() const {
  float d = 0;
  for (int i = 0; i < layerCount; ++i) d = std::max(d, layers[i].duration + layers[i].lifetime.y);
  return d;
}

namespace {

// Copies the layers in the order given and counts them in layerCount. Layers beyond kMaxLayers are
// dropped without a message, which keeps the write inside the fixed array.
ParticleEffectDesc Make(std::initializer_list<ParticleLayerDesc> layers) {
  ParticleEffectDesc d;
  for (const ParticleLayerDesc& l : layers)
    if (d.layerCount < ParticleEffectDesc::kMaxLayers) d.layers[d.layerCount++] = l;
  return d;
}

// Both layers are single bursts that live less than a tenth of a second. Fields not named here and
// in the other builders keep the defaults of ParticleLayerDesc; those named must follow its
// declaration order, as C++ requires for designated initialisers.
ParticleEffectDesc MuzzleFlash() {
  ParticleLayerDesc flame{.burst = 8,
                          .lifetime = {0.05f, 0.09f},
                          .speed = {2, 6},
                          .spread = 12,
                          .startSize = {0.18f, 0.3f},
                          .endSize = 0.3f,
                          .startColor = {1, 0.95f, 0.7f, 1},
                          .endColor = {1, 0.5f, 0.1f, 0.6f},
                          .additive = true};
  // A spread of 180 is the widest the effect files accept too; with speeds of at most 0.2 these
  // three stay close to the muzzle.
  ParticleLayerDesc core{.burst = 3,
                         .lifetime = {0.04f, 0.07f},
                         .speed = {0, 0.2f},
                         .spread = 180,
                         .startSize = {0.35f, 0.45f},
                         .endSize = 0.5f,
                         .startColor = {1, 0.9f, 0.6f, 1},
                         .endColor = {1, 0.6f, 0.2f, 0},
                         .additive = true};
  return Make({flame, core});
}

ParticleEffectDesc Blood() {
  ParticleLayerDesc drops{.burst = 24,
                          .lifetime = {0.35f, 0.7f},
                          .speed = {1.5f, 4},
                          .spread = 35,
                          .startSize = {0.05f, 0.1f},
                          .endSize = 0.4f,
                          .startColor = {0.62f, 0.04f, 0.04f, 1},
                          .endColor = {0.35f, 0.02f, 0.02f, 0.9f},
                          .gravity = 9.8f,
                          .drag = 1};
  ParticleLayerDesc mist{.burst = 6,
                         .lifetime = {0.25f, 0.4f},
                         .speed = {0.3f, 0.8f},
                         .spread = 60,
                         .startSize = {0.15f, 0.2f},
                         .endSize = 2.5f,
                         .startColor = {0.55f, 0.05f, 0.05f, 0.6f},
                         .endColor = {0.4f, 0.03f, 0.03f, 0},
                         .drag = 2};
  return Make({drops, mist});
}

// The end colour keeps alpha 1, so the sparks do not fade out but vanish at the end of their life,
// at most 0.5 seconds.
ParticleEffectDesc Sparks() {
  ParticleLayerDesc s{.burst = 18,
                      .lifetime = {0.2f, 0.5f},
                      .speed = {4, 9},
                      .spread = 55,
                      .startSize = {0.03f, 0.05f},
                      .endSize = 0.3f,
                      .startColor = {1, 0.9f, 0.5f, 1},
                      .endColor = {1, 0.45f, 0.1f, 1},
                      .gravity = 9.8f,
                      .drag = 0.5f,
                      .stretch = 0.035f,
                      .additive = true};
  return Make({s});
}

// The example in ParticleEffectAsset.h shows these same values in file form, so a change here
// makes the two differ.
ParticleEffectDesc Dust() {
  ParticleLayerDesc d{.burst = 12,
                      .lifetime = {0.6f, 1.2f},
                      .speed = {0.6f, 1.8f},
                      .spread = 60,
                      .startSize = {0.15f, 0.3f},
                      .endSize = 3,
                      .startColor = {0.78f, 0.68f, 0.52f, 0.7f},
                      .endColor = {0.78f, 0.68f, 0.52f, 0},
                      .gravity = -0.2f,
                      .drag = 2.5f,
                      .fadeIn = 0.1f};
  return Make({d});
}

// Starts with a burst of 4 so that something shows at once, then a rate of 14 over 2 seconds adds
// about 28 more. The last can live 2.6 seconds, so the effect may last 2 + 2.6 = 4.6 seconds.
ParticleEffectDesc Smoke() {
  ParticleLayerDesc s{.burst = 4,
                      .rate = 14,
                      .duration = 2,
                      .lifetime = {1.6f, 2.6f},
                      .speed = {0.4f, 0.9f},
                      .spread = 18,
                      .spawnRadius = 0.1f,
                      .startSize = {0.35f, 0.5f},
                      .endSize = 3.5f,
                      .startColor = {0.45f, 0.43f, 0.41f, 0.55f},
                      .endColor = {0.6f, 0.58f, 0.56f, 0},
                      .gravity = -0.6f,
                      .drag = 0.4f,
                      .fadeIn = 0.1f};
  return Make({s});
}

// Both layers emit for 2.5 seconds. The flame can last 2.5 + 0.7 = 3.2 seconds and the smoke 2.5 +
// 1.8 = 4.3, so the smoke decides when the effect is over. Changing one duration alone would let
// one layer stop emitting before the other.
ParticleEffectDesc Fire() {
  ParticleLayerDesc flame{.rate = 45,
                          .duration = 2.5f,
                          .lifetime = {0.35f, 0.7f},
                          .speed = {0.6f, 1.4f},
                          .spread = 14,
                          .spawnRadius = 0.15f,
                          .startSize = {0.35f, 0.5f},
                          .endSize = 0.25f,
                          .startColor = {1, 0.7f, 0.25f, 0.55f},
                          .endColor = {0.9f, 0.2f, 0.05f, 0.1f},
                          .gravity = -2.5f,
                          .additive = true};
  // Not additive, unlike the flame: added light could only brighten what lies behind, and this
  // grey has to be able to darken it.
  ParticleLayerDesc smoke{.rate = 8,
                          .duration = 2.5f,
                          .lifetime = {1, 1.8f},
                          .speed = {0.8f, 1.4f},
                          .spread = 12,
                          .spawnRadius = 0.1f,
                          .startSize = {0.3f, 0.4f},
                          .endSize = 4,
                          .startColor = {0.25f, 0.23f, 0.22f, 0.5f},
                          .endColor = {0.4f, 0.38f, 0.36f, 0},
                          .gravity = -0.8f,
                          .drag = 0.3f,
                          .fadeIn = 0.2f};
  return Make({flame, smoke});
}

// Three bursts, 74 particles in all. The fireball is gone after 0.6 seconds at most and the sparks
// after 0.9, while smoke lives up to 2.2 and so sets the length of the effect.
ParticleEffectDesc Explosion() {
  ParticleLayerDesc fireball{.burst = 30,
                             .lifetime = {0.25f, 0.6f},
                             .speed = {3, 7},
                             .spread = 180,
                             .spawnRadius = 0.3f,
                             .startSize = {0.6f, 1.0f},
                             .endSize = 0.3f,
                             .startColor = {1, 0.62f, 0.22f, 0.45f},
                             .endColor = {0.8f, 0.2f, 0.05f, 0.1f},
                             .drag = 4,
                             .additive = true};
  ParticleLayerDesc smoke{.burst = 20,
                          .lifetime = {1.2f, 2.2f},
                          .speed = {1, 3.5f},
                          .spread = 75,
                          .spawnRadius = 0.4f,
                          .startSize = {0.6f, 0.9f},
                          .endSize = 3,
                          .startColor = {0.3f, 0.28f, 0.27f, 0.7f},
                          .endColor = {0.45f, 0.43f, 0.42f, 0},
                          .gravity = -0.8f,
                          .drag = 1.5f,
                          .fadeIn = 0.2f};
  // Additive like the fireball but with smaller, faster particles: the slowest spark at 6 is
  // nearly as fast as the quickest fireball particle at 7.
  ParticleLayerDesc sparks{.burst = 24,
                           .lifetime = {0.4f, 0.9f},
                           .speed = {6, 14},
                           .spread = 70,
                           .startSize = {0.05f, 0.08f},
                           .endSize = 0.3f,
                           .startColor = {1, 0.9f, 0.5f, 1},
                           .endColor = {1, 0.4f, 0.1f, 1},
                           .gravity = 9.8f,
                           .drag = 0.5f,
                           .stretch = 0.03f,
                           .additive = true};
  return Make({fireball, smoke, sparks});
}

// Indexed by the enum's value, and FromName casts the index back, so the order has to match the
// enum. A name too many fails to compile, but one too few leaves an empty entry that an empty name
// would match.
constexpr std::string_view kNames[kParticlePresetCount] = {"MuzzleFlash", "Blood", "Sparks",   "Dust",
                                                           "Smoke",       "Fire",  "Explosion"};

}  // namespace

const ParticleEffectDesc& ParticlePresets::Get(ParticlePreset preset) {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference. The order must match kNames.
  static const ParticleEffectDesc table[kParticlePresetCount] = {MuzzleFlash(), Blood(), Sparks(),   Dust(),
                                                                 Smoke(),       Fire(),  Explosion()};
  // A value outside the enum still gives an entry: -1 becomes 0, MuzzleFlash, and one past the end
  // becomes the last.
  int i = std::clamp(static_cast<int>(preset), 0, kParticlePresetCount - 1);
  return table[i];
}

// Clamps the same way as Get, so an out-of-range value gets the name of the effect that Get
// returns for it.
std::string_view ParticlePresets::Name(ParticlePreset preset) {
  return kNames[std::clamp(static_cast<int>(preset), 0, kParticlePresetCount - 1)];
}

// The match is exact, including case: "Blood" is found, "blood" is not. When nothing matches, out
// keeps its old value, so callers have to check the result.
bool ParticlePresets::FromName(std::string_view name, ParticlePreset& out) {
  for (int i = 0; i < kParticlePresetCount; ++i)
    if (kNames[i] == name) {
      out = static_cast<ParticlePreset>(i);
      return true;
    }
  return false;
}

}  // namespace engine
