/*
 * Owns the depth texture and framebuffer for the sun's shadows and works out the light's matrix.
 * Init comes first, because Fit derives the texel size from size_ and BeginPass binds the
 * framebuffer Init made. Casters must be drawn with the matrix Fit returned, and the same one is
 * needed when the map is sampled.
 */
#include "engine/render/ShadowMap.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(int size) {
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup now gives 1 where the reference depth is at most the stored one (lit), else 0. Linear
  // filtering depends on this mode: without it the depth texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

const Mat4& ShadowMap::Fit(Vec3 centre, float radius, Vec3 dir) {
  float l = glm::length(dir);
  dir = l > 1e-6f ? dir / l : Vec3(0, -1, 0);
  // The up vector must not be parallel to dir, or lookAt's cross product collapses to zero.
  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAtLH(Vec3(0.0f), dir, up);
  Vec3 c = Vec3(view * Vec4(centre, 1.0f));
  // Radius 32 on a 1024 map gives 64 / 1024 = 0.0625 units per texel, so c.x = 10.1 snaps to
  // 10.0625. The radius must be above 0, as the next lines divide by this.
  texelWorld_ = 2.0f * radius / static_cast<float>(size_ > 0 ? size_ : 1);
  c.x = std::floor(c.x / texelWorld_) * texelWorld_;
  c.y = std::floor(c.y / texelWorld_) * texelWorld_;
  // Casters up to three radii towards the sun still throw their shadow into the box.
  Mat4 proj =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - 3.0f * radius, c.z + radius);
  viewProj_ = proj * view;
  return viewProj_;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so a mask left off by an earlier draw would keep the old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
