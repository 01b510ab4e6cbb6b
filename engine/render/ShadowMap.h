#pragma once
// The sun's shadow map: a square depth texture seen from the sun through an orthographic box that
// follows the camera. The box is snapped to whole texels so that shadow edges do not crawl as the
// camera turns.
#include "engine/core/Math.h"

namespace engine {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool Init(int size);
  int size() const { return size_; }
  unsigned texture() const { return depth_; }

  // Fits the box: a sphere of `radius` around `centre`, lit along `lightDirection` (the way the
  // light travels). Returns the light's view-projection.
  const Mat4& Fit(Vec3 centre, float radius, Vec3 lightDirection);
  const Mat4& viewProjection() const { return viewProj_; }
  float texelWorldSize() const { return texelWorld_; }

  // Binds the depth target and clears it; the caller draws the casters, then binds its own target.
  void BeginPass() const;

 private:
  unsigned fbo_ = 0, depth_ = 0;
  int size_ = 0;
  Mat4 viewProj_{1.0f};
  float texelWorld_ = 0;
};

}  // namespace engine
