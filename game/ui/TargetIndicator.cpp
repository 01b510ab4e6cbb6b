/*
 * Places one enemy's mark on the screen at each update call. The enemy's world position is
 * projected to pixels and tested against the canvas; in view, the mark moves to that point,
 * otherwise to a point on an inset rectangle around the centre. One helper then switches between
 * marker and arrow, and turns the arrow. The initialise call has to come first, since without an
 * enemy the update just hides the object.
 */
#include "game/ui/TargetIndicator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Enemy.h"

namespace farshot {

namespace {
constexpr float kDegToRad = 0.017453292f;
float SignOf(float v) { return v >= 0 ? 1.0f : -1.0f; }  // the sign of 0 counts as +1
// Degrees counter-clockwise from the direction `from` to `to`, both on the screen.
float SignedAngle2D(engine::Vec2 from, engine::Vec2 to) {
  // The cross product over the dot product gives the signed angle: from (1, 0) to (0, 1) they are
  // 1 and 0, so 90 degrees.
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) / kDegToRad;
}
}  // namespace

void TargetIndicator::Awake() { rectTransform = gameObject().GetComponent<engine::RectTransform>(); }

void TargetIndicator::InitialiseTargetIndicator(engine::GameObject* t, engine::Camera* camera, engine::Canvas* canvas) {
  target = t;
  // A null target leaves the enemy null too, which the update treats like a dead one.
  enemy = t ? t->GetComponent<Enemy>() : nullptr;
  mainCamera = camera;
  canvasRect = canvas;
}

bool TargetIndicator::InView(engine::Vec3 p, engine::Vec2 size, float s) {
  // The point is in pixels and the size in canvas units, so the scale brings both to pixels.
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x <= size.x * s && p.y <= size.y * s;
}

engine::Vec3 TargetIndicator::OutOfRangeindicatorPositionB(engine::Vec3 p, engine::Vec2 size, float s, float inset) {
  engine::Vec2 c{size.x / 2 * s, size.y / 2 * s};
  engine::Vec2 d{p.x - c.x, p.y - c.y};
  float a = size.x / 2 - inset;
  float b = size.y / 2 - inset;
  engine::Vec3 q{c.x, c.y, 0};
  if (d.x == 0 && d.y == 0) {  // straight above the centre
    q.y = c.y + b * s;
    return q;
  }
  // The smaller ratio tells which edge the ray meets first. An axis with no offset gets infinity,
  // which avoids a division by zero and keeps that edge from being chosen.
  float sideRoom = d.x != 0 ? a / std::fabs(d.x) : INFINITY;
  float topRoom = d.y != 0 ? b / std::fabs(d.y) : INFINITY;
  if (sideRoom < topRoom) {
    // Leaves through a side: the slope is the tangent of the angle from the screen's right to d.
    float slope = std::tan(SignedAngle2D({1, 0}, d) * kDegToRad);
    // On a 1080 x 1920 canvas at scale 1 and inset 20, an offset of (1000, 500) gives ratios 0.52
    // and 1.88, so x is 540 + 520 = 1060 and y is 960 + 0.5 * 520 = 1220.
    q.x = c.x + SignOf(d.x) * a * s;
    q.y = c.y + slope * (q.x - c.x);
  } else {
    // Through the top or the bottom (also on a tie): the slope against the screen's up.
    float slope = -std::tan(SignedAngle2D({0, 1}, d) * kDegToRad);
    // Here the slope is x per y: on the same canvas an offset of (100, 1000) gives 0.1, so y is
    // 960 + 940 = 1900 and x is 540 + 94 = 634.
    q.y = c.y + SignOf(d.y) * b * s;
    q.x = c.x + slope * (q.y - c.y);
  }
  return q;
}

float TargetIndicator::ArrowAngle(engine::Vec2 q, engine::Vec2 c) { return SignedAngle2D({0, 1}, q - c); }

void TargetIndicator::UpdateTargetIndicator() {
  Enemy* e = enemy.get();
  if (!e || e->isDeath) {  // a dead (or vanished) enemy's mark stays hidden
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    return;
  }
  engine::Camera* cam = mainCamera.get();
  engine::Canvas* canvas = canvasRect.get();
  engine::GameObject* t = target.get();
  // With one of these gone, the mark keeps its last position and state.
  if (!cam || !canvas || !t) return;
  engine::Vec3 p = cam->WorldToScreenPoint(t->transform().position());
  engine::Vec2 size = canvas->size();
  float s = canvas->scaleFactor();
  if (InView(p, size, s)) {
    if (engine::RectTransform* rt = rectTransform.get()) rt->SetScreenPosition({p.x, p.y});
    targetOutOfSight(false, {p.x, p.y, 0});
    return;
  }
  if (p.z < 0) p = -p;  // behind the camera: the mirrored point tells the side
  engine::Vec3 q = OutOfRangeindicatorPositionB(p, size, s, OutOfSightOffset);
  if (engine::RectTransform* rt = rectTransform.get()) rt->SetScreenPosition({q.x, q.y});
  targetOutOfSight(true, q);
}

void TargetIndicator::targetOutOfSight(bool outOfSight, engine::Vec3 position) {
  engine::Image* marker = TargetIndicatorImage.get();
  engine::Image* arrow = OffScreenTargetIndicator.get();
  if (outOfSight) {
    if (arrow && !arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
    if (marker && marker->isActiveAndEnabled()) marker->setEnabled(false);
    rotationOutOfSightTargetindicator(position);
  } else {
    if (arrow && arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(false);
    if (marker && !marker->isActiveAndEnabled()) marker->setEnabled(true);
  }
}

void TargetIndicator::rotationOutOfSightTargetindicator(engine::Vec3 position) {
  engine::Image* arrow = OffScreenTargetIndicator.get();
  engine::Canvas* canvas = canvasRect.get();
  if (!arrow || !canvas) return;
  float s = canvas->scaleFactor();
  engine::Vec2 c = canvas->size() * 0.5f * s;
  arrow->transform().SetLocalEulerAngles({0, 0, ArrowAngle({position.x, position.y}, c)});
}

}  // namespace farshot
