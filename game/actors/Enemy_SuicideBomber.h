#pragma once
// Enemy_SuicideBomber: an Enemy that, from its first frame, runs to its point (escapeT), dances there
// 3 s and then sets off its blast (a copy of explosionObject at its feet, e.g. a barrel that blows up at
// once). Killed on the way it lies short of the point and never blows up; killed while dancing, the
// blast still goes off when the 3 s are over. What the blast does to it decides its fate.
//
//   { "type": "Enemy_SuicideBomber", "explosionObject": "Prefabs/Bomber_Blast",
//     "escapeT": "Enemies/BomberPoint", ... Enemy's fields }
//
// An alarm marks it (indicator, outline) but it never shoots; any hit kills it and counts as a kill.
#include <memory>

#include "engine/core/Prefab.h"
#include "game/actors/Enemy.h"

namespace farshot {

class Enemy_SuicideBomber : public Enemy {
 public:
  static constexpr float kArriveSqrDistance = 1.6f;  // arrived within about 1.26 units
  static constexpr float kDanceSeconds = 3.0f;

  // ---- designer fields ----
  std::shared_ptr<engine::Prefab> explosionObject;

  // ---- hooks ----
  void Start() override;  // instead of Enemy's: the bomber never patrols

  // ---- timed routines ----
  engine::Routine SuicideCR();
};

}  // namespace farshot
