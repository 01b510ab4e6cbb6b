/*
 * Computes each easing curve in closed form from a clamped time fraction, with no state between
 * calls.
 */
#include "engine/platform/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kHalfPi = 1.57079632679f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(2.0f * kHalfPi * t));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5, since 2 * 0.25 = 1 - 2 * 0.25; t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * std::pow(1.0f - t, 3.0f);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      float u = t - 1.0f;
      // u runs from -1 to 0: the start is 1 - 2.70158 + 1.70158 = 0, and t = 0.5 already gives
      // about 1.088, past the target.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace engine
