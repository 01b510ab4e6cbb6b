/*
 * Gives a clip its length and maps playing time into it by wrap mode.
 */
#include "engine/ui/UIClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float UIClip::duration() const {
  if (length >= 0) return length;
  return std::max({anchoredPosition.endTime(), scale.endTime(), rotation.endTime(), alpha.endTime(), color.endTime()});
}

float UIClip::WrapTime(float t) const {
  float d = duration();
  if (t < 0) t = 0;
  // Also keeps fmod from dividing by zero.
  if (d <= 0) return 0;
  switch (wrap) {
    case Wrap::Once:
      return std::min(t, d);
    case Wrap::Loop:
      return std::fmod(t, d);
    case Wrap::PingPong: {
      // With d = 2, t = 3 is past the turn and maps back to 1.
      float m = std::fmod(t, 2 * d);
      return m > d ? 2 * d - m : m;
    }
  }
  return t;
}

}  // namespace engine
