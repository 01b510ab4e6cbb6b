#pragma once
// The layout walk shared by RectTransform, the draw list and hit-testing: an object's rectangle in its
// own frame and the map from that frame to screen pixels, from its parents down.
#include "engine/ui/UIGeometry.h"

namespace engine {

class GameObject;

class UILayout {
 public:
  // Through every parent up to the root canvas (or the screen, for an object under no canvas).
  static void Compute(const GameObject& obj, Rect& rect, Affine2& toScreen);
  // One step down: the object placed inside its parent's rectangle and frame.
  static void Child(const GameObject& obj, const Rect& parentRect, const Affine2& parentToScreen, Rect& rect,
                    Affine2& toScreen);
  // The frame a root canvas (or the bare screen) gives its children; false when obj is not a root.
  static bool Root(const GameObject& obj, Rect& rect, Affine2& toScreen);
  static bool Contains(const Rect& rect, const Affine2& toScreen, Vec2 screen);
  // The axis-aligned screen rectangle around the object's (possibly turned or scaled) rectangle.
  static Rect ScreenBounds(const GameObject& obj);
};

}  // namespace engine
