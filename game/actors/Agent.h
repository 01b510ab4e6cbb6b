#pragma once
// Agent: what every character of a level shares. Hit points, the ragdoll (the rigid bodies and
// colliders under the root bone of its figure, passive while it lives and simulated once it dies),
// the damage entry point, the death sequence, and the handle on the one player character.
//
//   { "type": "Agent", "_MaxHp": "FloatValues/Enemy_MaxHp", "aimT": "Root/Hips/Spine/Chest/AimPoint" }
//
// Living: bodies kinematic without gravity, colliders triggers (rays find them, contacts do not
// happen), the animator poses the bones. Dead: bodies simulated with gravity, colliders solid, the
// animator off. There is no way back.
//
// Subclasses (enemy, target, bomber, prisoner, the player's shooter) extend or replace the virtual
// steps below; they lower CurrentHP themselves and then call Agent::GetDamage, which only decides
// whether the hit killed.
//
// Does not: check that the figure is complete. A missing figure, collider set, animator or max hit
// point asset is logged once with the object's name, and the agent then works with what it has.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/AttackDef.h"
#include "game/core/FloatValue.h"
#include "game/core/IDamagable.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace farshot {

class Agent : public engine::Component, public IDamagable {
 public:
  // The agent whose object is tagged "Player" (the last one created); none until then, and none again
  // once that agent is gone.
  static inline engine::Ref<Agent> Player;

  // ---- designer fields ----
  engine::Ref<engine::Transform> aimT;      // where GetAimPos points (the muzzle side of the chest)
  std::shared_ptr<FloatValue> _MaxHp;       // hit points at creation; may be shared by many characters
  engine::Ref<engine::Animator> mAnimator;  // the animator on the agent's own object unless set

  // ---- state ----
  bool isDeath = false;    // true from the moment of death, never set back
  float CurrentHP = 0.0f;  // not clamped: may go below 0

  // ---- creation (virtual: subclasses run this first, then their own steps) ----
  void Awake() override;

  // ---- damage ----
  // Base version: dies when CurrentHP is 0 or less. Subclasses take their hit points off first.
  void GetDamage(AttackDef& attackDef) override;
  bool IsFlesh() override { return true; }
  // Caught in a blast: a hit worth every hit point left, on a random part of the body.
  virtual void BarrelExplosion();
  // A hit worth nothing on a random part of the body, broadcast as onAttack afterwards.
  void GetHit();
  // The death sequence. Safe to call any number of times: only the first does anything.
  void Death();

  // ---- behaviour ----
  // Freezes the pose (animator speed 0).
  virtual void Stop();

  // ---- ragdoll ----
  // true: simulated bodies, solid colliders, animator off; false: the living state.
  void ActivateRagdoll(bool state);
  // The player's figure: every "Head" collider becomes "DamageCollider"; then trigger = state.
  void SetPlayerRagdoll(bool state);
  // One ragdoll collider drawn uniformly (the head too); null for a figure without colliders.
  engine::Collider* GetRandomDamageCollider() const;

  // ---- reading ----
  engine::Vec3 GetAimPos() const;  // aimT's world position (the agent's own without one)
  engine::Transform* mT() const { return mT_.get(); }
  engine::Transform* ragdollParent() const { return ragdollParent_.get(); }
  engine::Collider* head() const { return head_.get(); }
  const std::vector<engine::Ref<engine::Collider>>& ragdollColliders() const { return ragdollColliders_; }
  const std::vector<engine::Ref<engine::Rigidbody>>& ragdollRBs() const { return ragdollRBs_; }

 protected:
  // Runs once, inside Death(), before the ragdoll takes over. Does nothing here.
  virtual void OnDeath() {}
  // The record of a hit on a random part of this agent (damage left to the caller).
  AttackDef MakeBodyHit() const;

 private:
  void PrepareRagdoll();
  void ContentError(const char* what) const;

  engine::Ref<engine::Transform> mT_;
  engine::Ref<engine::Transform> ragdollParent_;
  std::vector<engine::Ref<engine::Collider>> ragdollColliders_;  // hierarchy order, inactive included
  std::vector<engine::Ref<engine::Rigidbody>> ragdollRBs_;       // hierarchy order, active objects only
  engine::Ref<engine::Collider> head_;
};

}  // namespace farshot
