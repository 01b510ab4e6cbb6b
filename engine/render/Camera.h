#pragma once
// A perspective camera on a game object: the lens is designer data, the pose is the object's
// transform, the pixel rectangle is its viewport rectangle on the current screen size.
//
//   { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//     "rect": [0, 0, 1, 1], "depth": 0 }
//
// The main camera is the first enabled camera on an active object tagged "MainCamera", else the
// first enabled active camera at all; the render system draws the scene through it. The point and
// ray conversions work without a window (headless), on the screen size of engine::Screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

namespace engine {

class Camera : public Component {
 public:
  // ---- designer fields ----
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Vec4 rect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
  float depth = 0;        // among several enabled cameras tagged "MainCamera", the lowest depth is main

  // Set by code, not by designers: only this part of the view is drawn, in screen pixels (x, y, width,
  // height from the lower left); width 0 draws all of it. For a view mostly hidden behind an opaque
  // overlay (a scope's dark surround), whose hidden pixels then cost nothing; outside it the clear
  // colour stays.
  Vec4 drawRect{0, 0, 0, 0};

  Camera();
  ~Camera() override;

  // ---- the main camera (null when there is none) ----
  static Camera* main();
  static const std::vector<Camera*>& All();  // every live camera, in creation order

  // ---- maths at this moment (pose, lens, screen size) ----
  CameraMath math() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return math().aspect(); }

  Vec3 WorldToScreenPoint(Vec3 world) const { return math().WorldToScreenPoint(world); }
  Vec3 WorldToViewportPoint(Vec3 world) const { return math().WorldToViewportPoint(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return math().ScreenToWorldPoint(screen); }
  Vec3 ViewportToWorldPoint(Vec3 viewport) const { return math().ViewportToWorldPoint(viewport); }
  Vec3 ViewportToScreenPoint(Vec3 viewport) const { return math().ViewportToScreenPoint(viewport); }
  Vec3 ScreenToViewportPoint(Vec3 screen) const { return math().ScreenToViewportPoint(screen); }
  Ray ScreenPointToRay(Vec3 screen) const { return math().ScreenPointToRay(screen); }
  Ray ScreenPointToRay(Vec2 screen) const { return math().ScreenPointToRay(screen); }
  Ray ViewportPointToRay(Vec3 viewport) const { return math().ViewportPointToRay(viewport); }
};

}  // namespace engine
