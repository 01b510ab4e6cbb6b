#pragma once
// explosionBarrel: a barrel that blows up when shot, or at the end of the frame it was made in when
// isQuickExp is set. The blast (at the end of that frame) shows the blast effect, throws every rigid
// body in its radius with the standard explosion force, hands a blast to every character in the
// radius once per collider of theirs (Agent::BarrelExplosion), shakes the camera, asks for a moment of
// slow motion and removes the barrel. Kinematic bodies (living characters, other barrels) do not
// move, and barrels are no characters, so one blast never sets off another barrel.
//
//   { "type": "explosionBarrel", "explosionFX": "Prefabs/Blast", "explosionRadius": 6,
//     "isQuickExp": false }      (on an object tagged "explosionBarrel" with a Rigidbody and a collider)
//
// A barrel without explosionFX ignores shots. Every shot starts its own blast, so two hits in one
// frame give two blasts.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/core/AimInfo.h"
#include "game/core/AttackDef.h"
#include "game/core/IDamagable.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace farshot {

class Agent;

class explosionBarrel : public engine::Component, public IDamagable {
 public:
  static constexpr float kExplosionForce = 15000.0f;
  static constexpr float kCameraShake = 2.0f;
  static constexpr float kSlowMotion = 1.0f;
  static constexpr float kEffectHeight = 2.0f;  // the blast effect stands this far above the barrel

  // ---- designer fields ----
  bool isQuickExp = false;
  std::shared_ptr<engine::Prefab> explosionFX;
  int explosionRadius = 0;  // whole world units

  // ---- state ----
  engine::Ref<Agent> agent;           // scratch: the character of the collider being handled
  engine::Ref<engine::Rigidbody> rg;  // its own body, made kinematic on creation
  AimInfo aimInfo;                    // used by GetHit only

  // ---- damage ----
  // Starts one blast when the barrel has its blast effect; the record is not used.
  void GetDamage(AttackDef& attackDef) override;
  bool IsFlesh() override { return false; }
  // Sets the barrel off as if shot (the record names the barrel, at the barrel's own position).
  void GetHit();

  // ---- the blast ----
  engine::Routine Explosion();

  // ---- hooks ----
  void Awake() override;

 private:
  std::vector<engine::Collider*> overlap_;             // reused by every blast of this barrel
  std::vector<engine::Ref<engine::Collider>> caught_;  // the same, held safely while the blast acts
};

}  // namespace farshot
