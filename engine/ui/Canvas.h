#pragma once
// Canvas: the root of a screen overlay. Everything under it is laid out in reference units and drawn
// over the 3D view; the canvas scales the reference resolution (1080 x 1920 by default) to the real
// screen by matching its width, its height, or a blend of the two.
//
// Canvases draw in ascending sortingOrder (equal orders in the order they were enabled); what is drawn
// last is on top and is hit first by pointer events. A canvas nested under another canvas is laid out
// and drawn as part of its parent.
//
// DOES NOT: render in world space or through a camera, or make pixel-perfect adjustments.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Canvas : public Component {
 public:
  // ---- designer fields ----
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height, between them a log blend
  bool raycaster = true;         // its graphics take part in pointer hit-testing

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- scaling ----
  // Screen pixels per reference unit on the current screen (engine::Screen).
  float scaleFactor() const;
  static float ScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
  // The canvas's size in reference units (the screen divided by the scale factor).
  Vec2 size() const;
  // The canvas frame: its pivot is the screen's centre, its units are reference units.
  Rect localRect() const;
  Affine2 localToScreen() const;

  // ---- hierarchy ----
  // A canvas with no canvas above it.
  bool isRootCanvas() const;
  // The top-most canvas above (or at) this one.
  Canvas* rootCanvas();

  // Every enabled root canvas in draw order (bottom first). The list is the caller's; it is cleared first.
  static void GetRootCanvases(std::vector<Canvas*>& out);

 private:
  unsigned enableSerial_ = 0;
};

}  // namespace engine
