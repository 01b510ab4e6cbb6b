#pragma once
// Image: a coloured, optionally textured rectangle. A filled image shows only part of itself: a
// horizontal or vertical band from one edge, or a radial sweep about its centre, in proportion to
// fillAmount (0..1; values outside are shown clamped).
//
// Hit-testing uses the whole rectangle, whatever the fill.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values by method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  // ---- designer fields ----
  std::string sprite;  // a sprite name (see UIRenderer); empty draws the plain colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial only
  float fillAmount = 1;

  // ---- fill geometry ----
  float clampedFill() const { return Clamp01(fillAmount); }
  // The part of a rectangle a horizontal or vertical fill shows (the whole rectangle for a simple or
  // radial image).
  Rect FilledRect(const Rect& full) const;
  // A radial fill as a sweep: it starts at startDegrees (counter-clockwise from +x, so 270 is the
  // bottom) and covers sweepDegrees, negative when clockwise.
  struct Sweep {
    float startDegrees;
    float sweepDegrees;
  };
  Sweep RadialSweep() const;
  bool isFilled() const { return type == Type::Filled; }
};

}  // namespace engine
