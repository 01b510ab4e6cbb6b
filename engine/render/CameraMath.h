#pragma once
// The projection maths of a perspective camera, and nothing else: no GL, no scene objects, so physics,
// the game and tests can use it headless.
//
// Conventions: left-handed world, +Y up, +Z forward. The camera looks along its rotation's +Z with
// +Y up. Screen points are pixels with the origin at the lower left of the camera's pixel rectangle;
// a screen point's z is the distance in world units in front of the camera (along its forward axis),
// negative behind it. Viewport points are the same with x and y in 0..1.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Pixel rectangle of the camera on the screen.
struct PixelRect {
  float x = 0, y = 0, width = 540, height = 960;
};

class CameraMath {
 public:
  // ---- lens ----
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  // ---- pose ----
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // ---- screen ----
  PixelRect pixelRect;
  PixelRect drawRect{0, 0, 0, 0};  // the part of the view drawn (width 0: all of it); see Camera::drawRect

  float aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f; }
  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;

  // ---- matrices (OpenGL clip space, z in -1..1) ----
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const;

  // ---- points ----
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen.z is the distance in front of the camera
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;

  // ---- rays: from the near plane through the point, direction of unit length ----
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }
  Ray ViewportPointToRay(Vec3 viewport) const;

 private:
  // Camera-space direction (z = 1) through a viewport point.
  Vec3 ViewDirection(Vec2 viewport) const;
};

}  // namespace engine
