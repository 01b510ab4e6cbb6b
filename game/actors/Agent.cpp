/*
 * Runs a character's life from creation to ragdoll. Awake sets the hit points, finds the animator
 * and collects the bodies and colliders under the figure's root bone, then puts them in the living
 * state. Hits arrive through GetDamage, which calls Death once CurrentHP is at or below zero, and
 * Death switches the same parts to physics. The parts are held as Refs and tested before use, so
 * an incomplete figure is tolerated.
 */
#include "game/actors/Agent.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/SkinnedMesh.h"
#include "game/core/EventManager.h"
#include "game/core/Tags.h"

namespace farshot {

// ---------------------------------------------------------------- creation

void Agent::Awake() {
  if (gameObject().CompareTag(Tags::Player)) Player = engine::Ref<Agent>(this);
  if (_MaxHp)
    CurrentHP = _MaxHp->value;
  else
    ContentError("no max hit point asset (_MaxHp): it starts with 0 hit points");
  mT_ = engine::Ref<engine::Transform>(&transform());
  // An animator set by the designer wins; the agent's own object is searched only when none was
  // given.
  if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  if (engine::Animator* a = mAnimator.get())
    a->speed *= engine::Random::Range(0.9f, 1.1f);
  else
    ContentError("no Animator on its own object");
  PrepareRagdoll();
  // Must follow PrepareRagdoll, which fills the lists this call walks; in the other order the
  // bodies and colliders would keep their authored state.
  ActivateRagdoll(false);
}

void Agent::PrepareRagdoll() {
  // The first figure on an active object, the agent's own object first, then depth first.
  SkinnedMesh* mesh = gameObject().GetComponentInChildren<SkinnedMesh>();
  ragdollParent_ = engine::Ref<engine::Transform>(mesh ? mesh->rootBone.get() : nullptr);
  // Emptied before the early return below, so a figure without a root bone has empty lists and the
  // ragdoll methods skip it.
  ragdollColliders_.clear();
  ragdollRBs_.clear();
  head_.reset();
  engine::Transform* root = ragdollParent_.get();
  if (!root) {
    ContentError(mesh ? "a SkinnedMesh without a root bone" : "no SkinnedMesh on an active object");
    return;
  }
  std::vector<engine::Collider*> colliders;
  root->gameObject().GetComponentsInChildren<engine::Collider>(colliders, true);
  std::vector<engine::Rigidbody*> bodies;
  root->gameObject().GetComponentsInChildren<engine::Rigidbody>(bodies, false);
  if (colliders.empty()) ContentError("no collider under the root bone");
  ragdollColliders_.reserve(colliders.size());
  for (engine::Collider* c : colliders) ragdollColliders_.emplace_back(c);
  ragdollRBs_.reserve(bodies.size());
  for (engine::Rigidbody* b : bodies) ragdollRBs_.emplace_back(b);
  for (engine::Collider* c : colliders) {
    if (c->CompareTag(Tags::Head))
      head_ = engine::Ref<engine::Collider>(c);  // a later head replaces an earlier one; both keep the tag
    else
      c->gameObject().setTag(std::string(Tags::DamageCollider));
  }
}

void Agent::ContentError(const char* what) const {
  engine::Log::Error("Agent on \"" + transform().Path() + "\": " + what);
}

// ---------------------------------------------------------------- ragdoll

void Agent::ActivateRagdoll(bool state) {
  for (const auto& rb : ragdollRBs_) {
    if (engine::Rigidbody* b = rb.get()) {
      // Kinematic and gravity always change together: the animator moves the bodies while the
      // agent lives, physics once it is dead.
      b->setIsKinematic(!state);
      b->setUseGravity(state);
    }
  }
  for (const auto& c : ragdollColliders_)
    if (engine::Collider* col = c.get()) col->setIsTrigger(!state);
  if (engine::Animator* a = mAnimator.get()) a->setEnabled(!state);
}

// Here true means triggers, the reverse of ActivateRagdoll, where true makes the colliders solid.
// Bodies and animator are left alone, and head_ still points at the collider that lost its head
// tag.
void Agent::SetPlayerRagdoll(bool state) {
  for (const auto& c : ragdollColliders_) {
    engine::Collider* col = c.get();
    if (!col) continue;
    if (col->CompareTag(Tags::Head)) col->gameObject().setTag(std::string(Tags::DamageCollider));
    col->setIsTrigger(state);
  }
}

engine::Collider* Agent::GetRandomDamageCollider() const {
  if (ragdollColliders_.empty()) return nullptr;
  // The index must stay below size(), so this counts on the integer Range leaving out its upper
  // end.
  const int i = engine::Random::Range(0, static_cast<int>(ragdollColliders_.size()));
  return ragdollColliders_[static_cast<size_t>(i)].get();
}

// ---------------------------------------------------------------- damage

void Agent::GetDamage(AttackDef&) {
  if (CurrentHP <= 0.0f) Death();
}

void Agent::Death() {
  if (isDeath) return;
  // Set before OnDeath, so a subclass step that leads back to Death returns at once instead of
  // recursing. OnDeath still sees the living pose, because the ragdoll starts after it.
  isDeath = true;
  OnDeath();
  ActivateRagdoll(true);
}

AttackDef Agent::MakeBodyHit() const {
  AttackDef a;
  // The const_cast is needed because the record holds a mutable target, while building it changes
  // nothing in the agent.
  a.aimInfo.target = DamagableRef(const_cast<Agent*>(this));
  engine::Collider* c = GetRandomDamageCollider();
  a.aimInfo.collider = engine::Ref<engine::Collider>(c);
  // Without colliders the hit lands on the agent itself.
  const engine::Transform& at = c ? c->transform() : transform();
  a.aimInfo.damagePos = at.position();
  a.aimInfo.damageRotation = at.rotation();
  return a;
}

void Agent::BarrelExplosion() {
  AttackDef a = MakeBodyHit();
  // The base GetDamage does not subtract this. A subclass that takes it off in full goes from,
  // say, 40 to 0, and the base check then kills.
  a.damage = CurrentHP;
  GetDamage(a);
}

void Agent::GetHit() {
  AttackDef a = MakeBodyHit();
  a.damage = 0.0f;
  // The hit is handled before it is broadcast, so onAttack listeners see its outcome. With zero
  // damage it kills only an agent whose CurrentHP is already 0 or less.
  GetDamage(a);
  EventManager::Fire_onAttack(a);
}

// ---------------------------------------------------------------- behaviour

void Agent::Stop() {
  // Overwrites the speed varied in Awake without saving it, so the pose stays frozen until
  // something sets a new speed.
  if (engine::Animator* a = mAnimator.get()) a->speed = 0.0f;
}

engine::Vec3 Agent::GetAimPos() const {
  if (const engine::Transform* t = aimT.get()) return t->position();
  return transform().position();
}

}  // namespace farshot
