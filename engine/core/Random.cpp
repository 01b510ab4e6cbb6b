/*
 * Draws random values from one shared generator with a fixed starting seed, so a run that makes
 * the same calls in the same order gets the same numbers.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(12345);
  return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

float Random::Value() {
  // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
  uint64_t bits = Gen()() >> 40;
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits before subtracting, as b - a can exceed int. Range(3, 7) has span 4 and
  // yields 3 to 6.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return a + static_cast<int>(Gen()() % span);
}

Vec3 Random::InsideUnitSphere() {
  // Rejecting points outside the sphere keeps the rest evenly spread.
  for (;;) {
    Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

}  // namespace engine
