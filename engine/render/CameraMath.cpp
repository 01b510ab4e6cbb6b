/*
 * Converts points between world, viewport and screen space and builds the matching matrices and
 * rays from lens, pose and pixel rectangle. Viewport space is the hub: the screen variants only
 * add the rectangle's offset and scale. ViewDirection undoes the projection for both points and
 * rays.
 */
#include "engine/render/CameraMath.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Vec3 CameraMath::forward() const { return rotation * Vec3(0, 0, 1); }
Vec3 CameraMath::up() const { return rotation * Vec3(0, 1, 0); }
Vec3 CameraMath::right() const { return rotation * Vec3(1, 0, 0); }

Mat4 CameraMath::ViewMatrix() const {
  // Inverse of the camera's rigid pose: rotate back, then move back.
  Mat4 invRot = glm::mat4_cast(glm::conjugate(rotation));
  // The right factor acts first: a point is made relative to the camera's position, then turned
  // into its axes.
  return invRot * glm::translate(Mat4(1.0f), -position);
}

Mat4 CameraMath::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect(), nearClip, farClip);
}

Mat4 CameraMath::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

Vec3 CameraMath::ViewDirection(Vec2 viewport) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  // With a 60 degree lens and aspect 0.5625, viewport (1, 0.5) gives about (0.325, 0, 1). Keeping
  // z at 1 lets callers scale the result by a depth along the forward axis.
  return Vec3((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
}

Vec3 CameraMath::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = glm::conjugate(rotation) * (world - position);
  float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  // A point in the camera's own plane has no projection; keep it finite, far off to its side.
  float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  float nx = v.x / (z * tanHalf * aspect());
  float ny = v.y / (z * tanHalf);
  // The true depth is returned, not the nudged one; behind the camera it is negative, and x and y
  // come out mirrored.
  return Vec3(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z);
}

Vec3 CameraMath::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 CameraMath::ViewportToWorldPoint(Vec3 viewport) const {
  return position + rotation * (ViewDirection(Vec2(viewport)) * viewport.z);
}

Vec3 CameraMath::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 CameraMath::ViewportToScreenPoint(Vec3 viewport) const {
  return Vec3(pixelRect.x + viewport.x * pixelRect.width, pixelRect.y + viewport.y * pixelRect.height, viewport.z);
}

Vec3 CameraMath::ScreenToViewportPoint(Vec3 screen) const {
  // An empty rectangle would otherwise divide by zero.
  float w = pixelRect.width > 0 ? pixelRect.width : 1.0f;
  float h = pixelRect.height > 0 ? pixelRect.height : 1.0f;
  return Vec3((screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z);
}

Ray CameraMath::ViewportPointToRay(Vec3 viewport) const {
  Vec3 dirView = ViewDirection(Vec2(viewport));
  Ray r;
  // Scaled before normalising, so the origin lies on the near plane even for off-centre points.
  r.origin = position + rotation * (dirView * nearClip);
  r.direction = glm::normalize(rotation * dirView);
  return r;
}

Ray CameraMath::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
