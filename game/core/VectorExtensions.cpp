#include "game/core/VectorExtensions.h"

#include "engine/core/Random.h"

namespace farshot {

engine::Vec3 VectorExtensions::RandomBetween(engine::Vec3 min, engine::Vec3 max) {
  // Three statements, not one expression: the draws must come in x, y, z order.
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

float VectorExtensions::GetRandom(engine::Vec2 v) { return engine::Random::Range(v.x, v.y); }

}  // namespace farshot
