#pragma once
// A damage report record. Nothing builds or reads one yet; kept for the damage numbers to come.
#include <cstdint>

#include "engine/core/Math.h"
#include "game/core/DamagableRef.h"

namespace farshot {

struct HitData {
  DamagableRef target;
  int32_t damage = 0;
  bool isCritical = false;
  engine::Vec3 pos{0.0f};
};

}  // namespace farshot
