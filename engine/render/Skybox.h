#pragma once
// A sky as a designer asset: the gradient, the sun and its disc, the fog and how strong the ambient
// light taken from the gradient is. Files live under content/Resources/ (the game's skies under
// "Levels/Skyboxes"):
//
//   { "type": "Skybox", "top": "#5594e0", "horizon": "#f5dcb8", "bottom": "#9e8c78", "exponent": 4,
//     "sunDirection": [-0.45, -0.7, 0.55], "sunColor": "#fff0d2", "sunIntensity": 0.95, "sunSize": 2,
//     "shadowStrength": 0.7, "ambientStrength": 0.47,
//     "fog": true, "fogColor": "#edd9bd", "fogStart": 60, "fogEnd": 300 }
//
// sunDirection is the way the light travels (towards the ground); the disc is drawn opposite it.
// Every field is optional; the defaults are the engine's warm afternoon.
#include "engine/core/Asset.h"
#include "engine/render/Environment.h"

namespace engine {

class Skybox : public Asset {
 public:
  Color top = Environment{}.skyTop;
  Color horizon = Environment{}.skyHorizon;
  Color bottom = Environment{}.skyBottom;
  float exponent = Environment{}.skyExponent;
  Vec3 sunDirection = Environment{}.sunDirection;
  Color sunColor = Environment{}.sunColor;
  float sunIntensity = Environment{}.sunIntensity;
  float sunSize = Environment{}.sunDiscSize;
  float shadowStrength = Environment{}.shadowStrength;
  float ambientStrength = 0.47f;
  bool fog = true;
  Color fogColor = Environment{}.fogColor;
  float fogStart = Environment{}.fogStart;
  float fogEnd = Environment{}.fogEnd;

  // Writes the sky, sun and fog into an environment (the ambient light is left as it is).
  void ApplyTo(Environment& env) const;
};

}  // namespace engine
