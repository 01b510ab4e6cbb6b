#pragma once
// Text: a string drawn in a font inside its object's rectangle, aligned to one of nine anchors.
// Sizes are in reference units (the canvas scales them like everything else).
//
// DOES NOT: rich text, best fit or wrapping (lines break only at '\n').
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  // ---- designer fields ----
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string font;  // font name for the render layer; empty is the default font
  bool bold = false;
  float lineSpacing = 1;

  // 0 left, 0.5 centre, 1 right; 0 bottom, 0.5 middle, 1 top.
  Vec2 alignmentFractions() const;
};

}  // namespace engine
