#pragma once
// Prisoner: the hostage of roof and train levels. A character, not an enemy: it is never counted in
// Enemy::enemyCount and pays no reward. When freed (onPrisonerEscape, raised again at every further
// release) it runs to its flee point, its aimT. Any hit kills it, and its death, however it comes (a
// stray shot, a blast, the train), loses the level at once (onLevelCompleted false).
//
//   { "type": "Prisoner", "_MaxHp": "FloatValues/Prisoner_MaxHp", "aimT": "Prisoner_FleePoint" }
//   (on a humanoid figure with a NavMeshAgent, and optionally an Outline)
#include "engine/core/Object.h"
#include "game/actors/Agent.h"

namespace engine {
class NavMeshAgent;
class Outline;
}  // namespace engine

namespace farshot {

class Prisoner : public Agent {
 public:
  // ---- found on creation ----
  engine::Ref<engine::Outline> _outline;  // may be absent
  engine::Ref<engine::NavMeshAgent> navMeshAgent;

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

  // ---- damage ----
  // Every hit kills; a dead prisoner ignores further hits.
  void GetDamage(AttackDef& attackDef) override;

  // ---- bus ----
  void onPrisonerEscape();

 protected:
  void OnDeath() override;
};

}  // namespace farshot
