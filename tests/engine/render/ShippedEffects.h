#pragma once
// The game's particle effects as shipped: the files under content/Resources/Particles/.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/ParticleEffectAsset.h"
#include "engine/render/RenderTypes.h"

namespace engine::test {

// Points the resources at the shipped content, with nothing loaded or reported yet.
inline void UseShippedEffects() {
  RegisterRenderTypes();
  Resources::SetContentDir(FARSHOT_CONTENT_DIR);
}

// The same, keeping what is already loaded when the shipped content is in use.
inline void KeepShippedEffects() {
  if (Resources::ContentDir() != FARSHOT_CONTENT_DIR) UseShippedEffects();
}

// Every shipped effect, ordered by path.
inline std::vector<std::shared_ptr<ParticleEffectAsset>> ShippedEffects() {
  KeepShippedEffects();
  return Resources::LoadAll<ParticleEffectAsset>(ParticleEffectAsset::kFolder);
}

// One shipped effect by name ("Sparks").
inline const ParticleEffectAsset* ShippedEffect(const std::string& name) {
  KeepShippedEffects();
  return Resources::Load<ParticleEffectAsset>(std::string(ParticleEffectAsset::kFolder) + "/" + name).get();
}

}  // namespace engine::test
