#pragma once
// A particle effect on a game object: one of the built-in presets, emitted from the object's
// position along its forward axis, sized by scale. The emitter follows the object; particles already
// out stay where they are in the world. Every preset ends by itself.
//
//   { "type": "ParticleEffect", "preset": "Explosion", "scale": 1.5, "playOnStart": true,
//     "destroyWhenDone": true }
//
// With destroyWhenDone the object destroys itself once the effect it played has ended (an impact
// effect spawned at a hit point). Switching the component or its object off, or destroying it,
// clears its particles. Runs on scaled game time, so slow motion slows it.
//
// Without a render system (logic tests of other layers) nothing is simulated, but the effect still
// lasts as long as the preset's longest particle could, so ending and self-destruction behave alike.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  // ---- designer fields ----
  ParticlePreset preset = ParticlePreset::Smoke;
  float scale = 1.0f;
  bool playOnStart = true;
  bool destroyWhenDone = false;

  // ---- playing ----
  // Starts the effect anew (an effect still running stops emitting; its particles finish).
  void Play();
  // Stops emitting; the particles out live to their end unless clear is set.
  void Stop(bool clear = false);
  bool isPlaying() const;

  // ---- hooks ----
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  ParticleEffectId id_;
  bool playing_ = false;
  double endTime_ = 0;  // without a particle system: when the effect is over
};

}  // namespace engine
