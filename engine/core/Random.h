#pragma once
// The one seedable random source of a run. Floats are drawn with both ends included, integers with
// the upper end excluded.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
  static float Value();                                  // [0, 1]
  static Vec3 InsideUnitSphere();
  static std::mt19937_64& Generator();
};

}  // namespace engine
