#pragma once
// A particle effect as data: a file under content/Resources/Particles/ holding the effect's layers,
// played by resource path ("Particles/Explosion") through ParticleEffect components or
// ParticleSystem::Play.
//
//   { "type": "ParticleEffectAsset", "about": "a slow puff of pale dust",
//     "layers": [ { "note": "dust", "burst": 12, "lifetime": [0.6, 1.2], "speed": [0.6, 1.8],
//                   "spread": 60, "startSize": [0.15, 0.3], "endSize": 3,
//                   "startColor": [0.78, 0.68, 0.52, 0.7], "endColor": [0.78, 0.68, 0.52, 0],
//                   "gravity": -0.2, "drag": 2.5, "fadeIn": 0.1 } ] }
//
// One to three layers; a layer's keys are the fields of ParticleLayerDesc (a key left out keeps its
// default there). "about" and "note" are for people. A file with any fault is reported once, with the
// file and the place, and the effect plays nothing.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/ParticleEffectDesc.h"

namespace engine {

class ParticleEffectAsset : public Asset {
 public:
  static constexpr const char* kFolder = "Particles";

  std::string about;
  ParticleEffectDesc desc;
  // False when the file was faulty: such an effect is never played.
  bool valid() const { return valid_; }

  // Reads the whole effect object (the registry's reader); false and reported on any fault.
  static bool Read(ParticleEffectAsset& a, const Json& j, LoadContext& c);

 private:
  bool valid_ = false;
};

void RegisterParticleEffectAsset();

// Designer fields holding an effect: its resource path, or null / "" for none. A path with no file
// is reported with the file and place the first time it is met (later readings stay quiet); a faulty
// file was reported by its own loading. Either way the field stays empty and nothing plays.
template <>
struct FieldTraits<std::shared_ptr<const ParticleEffectAsset>> {
  static bool Read(const Json& j, std::shared_ptr<const ParticleEffectAsset>& out, LoadContext& c);
};

}  // namespace engine
