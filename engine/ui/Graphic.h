#pragma once
// Graphic: the base of everything the UI draws (images, texts). It has a colour, takes part in
// pointer hit-testing when it is a raycast target, and covers its object's rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  // ---- designer fields ----
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Multiplied into color when drawn. Written by a Button's colour tint, not by designers.
  Color tint{1, 1, 1, 1};

  // ---- placement ----
  RectTransform* rectTransform() const;  // null when the object has none (it then fills its parent)
  Rect rect() const;                     // in its own frame, reference units
  Rect screenRect() const;
  // The root canvas above, or null.
  Canvas* canvas() const;
};

}  // namespace engine
