/*
 * Turns an image's fill settings into the shape they show: a trimmed rectangle or a signed sweep.
 */
#include "engine/ui/Image.h"

namespace engine {

Rect Image::FilledRect(const Rect& full) const {
  if (type != Type::Filled || fillMethod == FillMethod::Radial360) return full;
  float f = clampedFill();
  Rect r = full;
  if (fillMethod == FillMethod::Horizontal) {
    float w = full.width() * f;
    // For 0.25 of a width of 200, w is 50: the edge opposite the origin moves, the origin's edge
    // stays.
    if (fillOrigin == Right)
      r.min.x = full.max.x - w;
    else
      r.max.x = full.min.x + w;
  } else {
    float h = full.height() * f;
    if (fillOrigin == Top)
      r.min.y = full.max.y - h;
    else
      r.max.y = full.min.y + h;
  }
  return r;
}

// A quarter clockwise from the bottom gives 270 and -90, ending at the left.
Image::Sweep Image::RadialSweep() const {
  static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
  int o = fillOrigin < 0 || fillOrigin > 3 ? 0 : fillOrigin;
  float sweep = 360.0f * (type == Type::Filled ? clampedFill() : 1.0f);
  return Sweep{kStart[o], fillClockwise ? -sweep : sweep};
}

}  // namespace engine
