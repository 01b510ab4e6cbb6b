#pragma once
// Text: a string drawn in a font inside its object's rectangle, aligned to one of nine anchors.
// Sizes are in reference units (the canvas scales them like everything else).
//
// DOES NOT: rich text, best fit, wrapping (lines break only at '\n') or turning with its object
// (a rotated text is drawn upright at its place).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  // ---- designer fields ----
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string font;  // a font file (absolute, or under content/); empty is DejaVu Sans
  bool bold = false;

  // 0 left, 0.5 centre, 1 right; 0 bottom, 0.5 middle, 1 top.
  Vec2 alignmentFractions() const;
};

}  // namespace engine
