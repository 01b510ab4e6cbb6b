#pragma once
// The UI in draw order: every visible graphic of every enabled root canvas, bottom first, with its
// rectangle, its map to the screen and the combined canvas-group state. Drawing walks it forwards,
// hit-testing backwards (what is drawn last is on top).
//
// Order: canvases by sorting order; inside a canvas, depth first, a parent before its children and
// children in sibling order. Inactive objects and disabled graphics are left out, with their subtrees
// for objects. The list holds plain pointers: use it within the call that built it.
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Canvas;
class Graphic;

struct UIDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it belongs to
  Rect rect;                 // in the graphic's own frame
  Affine2 toScreen;          // from that frame to screen pixels
  CanvasGroup::State group;  // alpha and flags of the canvas groups above
};

class UIDrawList {
 public:
  // Clears out, then fills it. Allocates only while out grows beyond what it held before.
  static void Build(std::vector<UIDrawItem>& out);
  // One root canvas's graphics, appended.
  static void AppendCanvas(Canvas& root, std::vector<UIDrawItem>& out);
};

}  // namespace engine
