#pragma once
// The scene's lighting surroundings as plain values: gradient sky with a sun disc, the sun itself,
// the ambient light and the distance fog. The defaults are a warm clear afternoon.
#include "engine/core/Math.h"

namespace engine {

struct Environment {
  // ---- sky gradient (display colours) ----
  Color skyTop{0.30f, 0.56f, 0.90f, 1};
  Color skyHorizon{0.96f, 0.86f, 0.72f, 1};
  Color skyBottom{0.62f, 0.55f, 0.47f, 1};
  float skyExponent = 4.0f;  // how fast the gradient leaves the horizon: 1 - (1 - height)^exponent
  // ---- sun ----
  Vec3 sunDirection = glm::normalize(Vec3(-0.45f, -0.7f, 0.55f));  // the way the light travels
  Color sunColor{1.0f, 0.94f, 0.82f, 1};
  float sunIntensity = 0.95f;
  float sunDiscSize = 2.0f;     // angular radius of the disc in degrees
  float shadowStrength = 0.7f;  // 0 = no shadows, 1 = shadowed parts get only ambient light
  // ---- ambient (hemisphere: sky above, horizon at the sides, ground below) ----
  // (the defaults are AmbientFromSky() of the default gradient)
  Color ambientSky{0.245f, 0.309f, 0.389f, 1};
  Color ambientEquator{0.451f, 0.404f, 0.338f, 1};
  Color ambientGround{0.291f, 0.259f, 0.221f, 1};
  float ambientIntensity = 1.0f;
  // ---- fog (linear in distance from the camera) ----
  bool fog = true;
  Color fogColor{0.93f, 0.85f, 0.74f, 1};
  float fogStart = 60.0f;
  float fogEnd = 300.0f;

  // Takes the ambient light from the sky gradient (the sky above, the horizon, the ground below),
  // darkened by `strength` so that the sun still models the shapes.
  void AmbientFromSky(float strength = 0.47f) {
    ambientSky = glm::mix(skyTop, skyHorizon, 0.35f) * strength;
    ambientEquator = skyHorizon * strength;
    ambientGround = skyBottom * strength;
    ambientSky.a = ambientEquator.a = ambientGround.a = 1.0f;
  }
};

}  // namespace engine
