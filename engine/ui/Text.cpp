/*
 * Maps an anchor to fractions: MiddleRight (5) gives (1, 0.5).
 */
#include "engine/ui/Text.h"

namespace engine {

Vec2 Text::alignmentFractions() const {
  int a = static_cast<int>(alignment);
  if (a < 0 || a > 8) a = 4;
  return Vec2((a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f);
}

}  // namespace engine
