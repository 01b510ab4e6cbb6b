/*
 * Answers where a UI object lies by asking UILayout for its rectangle and its map to the screen on
 * each call. Points go to the screen through that map and come back through its inverse. Moving
 * the object writes only anchoredPosition, so its anchors and size stay as they were.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

namespace engine {

Rect RectTransform::rect() const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  return r;
}

Affine2 RectTransform::localToScreen() const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  return m;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  out[0] = m.Apply(r.min);
  out[1] = m.Apply({r.min.x, r.max.y});
  out[2] = m.Apply(r.max);
  out[3] = m.Apply({r.max.x, r.min.y});
}

Rect RectTransform::screenRect() const { return UILayout::ScreenBounds(gameObject()); }

// The pivot is the origin of the object's frame, so it lands on the map's origin.
Vec2 RectTransform::screenPosition() const { return localToScreen().origin; }

void RectTransform::SetScreenPosition(Vec2 screen) {
  // The pivot moves by the screen offset mapped back into the parent's frame.
  Rect pr;
  Affine2 parentToScreen;
  if (const Transform* p = transform().parent()) UILayout::Compute(p->gameObject(), pr, parentToScreen);
  Affine2 inv;
  // A parent map without an inverse leaves the object where it is.
  if (!parentToScreen.Invert(inv)) return;
  // The difference is an offset, not a point, so the map's translation must stay out of it.
  anchoredPosition += inv.ApplyVector(screen - screenPosition());
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Affine2 inv;
  if (!localToScreen().Invert(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  return UILayout::Contains(r, m, screen);
}

void RectTransform::SetStretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace engine
