#pragma once
// Random draws on vectors, from the run's one seedable random source (engine::Random), both ends
// included.
#include "engine/core/Math.h"

namespace farshot {

class VectorExtensions {
 public:
  // Each component drawn uniformly between the same components of min and max: x first, then y, then z.
  static engine::Vec3 RandomBetween(engine::Vec3 min, engine::Vec3 max);
  // A value drawn uniformly between v.x and v.y (v.x itself when they are equal).
  static float GetRandom(engine::Vec2 v);
};

}  // namespace farshot
