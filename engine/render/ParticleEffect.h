#pragma once
// A particle effect on a game object: an effect file named by its resource path, emitted from the
// object's position along its forward axis, sized by scale. The emitter follows the object; particles
// already out stay where they are in the world. The game's effects all end by themselves.
//
//   { "type": "ParticleEffect", "effect": "Particles/Explosion", "scale": 1.5, "playOnStart": true,
//     "destroyWhenDone": true }
//
// With destroyWhenDone the object destroys itself (or goes back to its pool, PrefabPool) once the effect it played has
// ended (an impact effect spawned at a hit point). Switching the component or its object off, or destroying it, clears
// its particles. Runs on scaled game time, so slow motion slows it.
//
// Without a render system (logic tests of other layers) nothing is simulated, but the effect still
// lasts as long as its longest particle could, so ending and self-destruction behave alike. Without an
// effect (none named, or its file missing or faulty) playing shows nothing and ends at once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/ParticleEffectAsset.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  // ---- designer fields ----
  std::shared_ptr<const ParticleEffectAsset> effect;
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
  void OnReuse() override;  // plays again, as a new one would on Start

 private:
  ParticleEffectId id_;
  bool playing_ = false;
  double endTime_ = 0;  // without a particle system: when the effect is over
};

}  // namespace engine
