#pragma once
// One attack: handed to the target's GetDamage (which may change it), then broadcast as onAttack.
// A value record; every hand-over copies it.
#include "engine/core/Object.h"
#include "game/core/AimInfo.h"
#include "game/core/DamagableRef.h"

namespace engine {
class Rigidbody;
}

namespace farshot {

struct AttackDef {
  // Nothing sets it; it stays none.
  DamagableRef attacker;
  // The shot's aim record (a copy of the aim probe's for the player's shots, or built by the hitter).
  AimInfo aimInfo;
  // Hit points the attack is worth; the target's GetDamage may overwrite it.
  float damage = 0.0f;
  // Nothing sets it; it stays none.
  engine::Ref<engine::Rigidbody> ragDollRB;
  // True when the attack ends the headshot slow-motion sequence.
  bool isBulletTime = false;
  // Nothing sets it; it stays 0.
  float timeBetweenShooting = 0.0f;
};

}  // namespace farshot
