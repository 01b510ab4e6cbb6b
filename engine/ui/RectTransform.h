#pragma once
// RectTransform: where a UI object sits inside its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle) give an anchor rectangle; sizeDelta is how much
// larger the object is than that rectangle; pivot is the object's own reference point (fractions of
// its rectangle) and anchoredPosition places the pivot relative to the anchor rectangle's point at
// the pivot fractions. The object's Transform adds its local scale (x, y) and rotation about its
// pivot; the Transform's position is not used by the UI. Units are the canvas's reference units.
//
// A UI object without a RectTransform fills its parent (stretch anchors, no offsets).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class RectTransform : public Component {
 public:
  // ---- designer fields ----
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // ---- geometry (computed through the parents, on demand) ----
  // The rectangle in the object's own frame (the pivot is the origin), in reference units.
  Rect rect() const;
  // From the object's own frame to screen pixels.
  Affine2 localToScreen() const;
  // Screen corners: lower-left, upper-left, upper-right, lower-right.
  void GetScreenCorners(Vec2 out[4]) const;
  // The screen-pixel bounds of the (possibly rotated) rectangle.
  Rect screenRect() const;
  // The pivot on the screen, in pixels.
  Vec2 screenPosition() const;
  // Moves the object (through anchoredPosition) so that its pivot lands on this screen point.
  void SetScreenPosition(Vec2 screen);
  // A screen point in the object's own frame; false when the object is squashed to nothing.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Stretches to fill the parent (anchors 0..1, no offsets).
  void SetStretch();
};

}  // namespace engine
