#pragma once
// TargetIndicator: the mark of one alerted enemy. While the enemy is in view a marker sits on it;
// when it is out of view (or behind the camera) an arrow sits at the screen's edge, inset by
// OutOfSightOffset canvas units, pointing from the screen's centre toward it. Once the enemy dies
// the mark hides for good. The damage indicator creates and updates it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace farshot {

class Enemy;

class TargetIndicator : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Image> TargetIndicatorImage;      // the marker over an enemy in view
  engine::Ref<engine::Image> OffScreenTargetIndicator;  // the edge arrow, drawn pointing up
  float OutOfSightOffset = 20;

  // ---- set by InitialiseTargetIndicator ----
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Canvas> canvasRect;
  engine::Ref<Enemy> enemy;
  engine::Ref<engine::RectTransform> rectTransform;  // its own, taken on creation

  float outOfSightOffest() const { return OutOfSightOffset; }

  void Awake() override;
  void InitialiseTargetIndicator(engine::GameObject* target, engine::Camera* camera, engine::Canvas* canvas);
  void UpdateTargetIndicator();

  // ---- screen geometry (pixels, origin lower left) ----
  // Where the edge arrow sits for an enemy seen at p on a canvas of size (W, H) reference units at
  // scale s: the point where the ray from the screen's centre toward p leaves the inset rectangle.
  static engine::Vec3 OutOfRangeindicatorPositionB(engine::Vec3 p, engine::Vec2 canvasSize, float scale, float inset);
  // The arrow's turn, degrees counter-clockwise from the screen's up, toward q from the centre c.
  static float ArrowAngle(engine::Vec2 q, engine::Vec2 c);
  static bool InView(engine::Vec3 p, engine::Vec2 canvasSize, float scale);

 private:
  void targetOutOfSight(bool outOfSight, engine::Vec3 position);
  void rotationOutOfSightTargetindicator(engine::Vec3 position);
};

}  // namespace farshot
