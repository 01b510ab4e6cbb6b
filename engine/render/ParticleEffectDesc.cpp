/*
 * Works out the longest time an effect can last, taken over its used layers.
 */
#include "engine/render/ParticleEffectDesc.h"

#include <algorithm>

namespace engine {

float ParticleEffectDesc::MaxDuration() const {
  float d = 0;
  for (int i = 0; i < layerCount; ++i) d = std::max(d, layers[i].duration + layers[i].lifetime.y);
  return d;
}

}  // namespace engine
