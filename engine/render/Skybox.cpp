/*
 * Copies a sky asset's gradient, sun and fog settings into the environment used for rendering.
 */
#include "engine/render/Skybox.h"

namespace engine {

void Skybox::ApplyTo(Environment& env) const {
  env.skyTop = top;
  env.skyHorizon = horizon;
  env.skyBottom = bottom;
  env.skyExponent = exponent;
  // A zero vector cannot be normalised, so it becomes light falling straight down.
  env.sunDirection = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
  env.sunColor = sunColor;
  env.sunIntensity = sunIntensity;
  env.sunDiscSize = sunSize;
  env.shadowStrength = shadowStrength;
  env.fog = fog;
  env.fogColor = fogColor;
  env.fogStart = fogStart;
  env.fogEnd = fogEnd;
}

}  // namespace engine
