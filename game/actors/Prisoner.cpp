/*
 * Sends the hostage to its flee point on the release event and turns its death into a lost level.
 * Damage is handed on to Agent with the health already at zero, and OnDeath shuts down movement,
 * outline and animation before the ragdoll takes over.
 */
#include "game/actors/Prisoner.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Outline.h"
#include "game/core/AnimParameters.h"
#include "game/core/EventManager.h"

namespace farshot {

void Prisoner::Awake() {
  Agent::Awake();
  navMeshAgent = engine::Ref<engine::NavMeshAgent>(gameObject().GetComponent<engine::NavMeshAgent>());
  if (!navMeshAgent)
    engine::Log::Error("Prisoner on \"" + transform().Path() + "\": no NavMeshAgent on its object: it cannot flee");
  _outline = engine::Ref<engine::Outline>(gameObject().GetComponent<engine::Outline>());
  EventManager::onPrisonerEscape.Add(this, &Prisoner::onPrisonerEscape);
}

void Prisoner::OnDestroy() { EventManager::onPrisonerEscape.Remove(this, &Prisoner::onPrisonerEscape); }

void Prisoner::onPrisonerEscape() {
  if (engine::Animator* a = mAnimator.get()) a->SetBool(AnimParameters::Run, true);
  engine::NavMeshAgent* nav = navMeshAgent.get();
  // The position is read at each release, so a later one aims at where aimT is by then.
  if (nav && aimT) nav->SetDestination(aimT->position());
}

void Prisoner::GetDamage(AttackDef& attackDef) {
  CurrentHP = 0.0f;
  Agent::GetDamage(attackDef);
}

void Prisoner::OnDeath() {
  Agent::OnDeath();
  Stop();
  if (engine::Outline* o = _outline.get()) o->setEnabled(false);
  // The animator goes off before the ragdoll goes on, as it would otherwise keep posing the bones
  // that physics has to move.
  if (engine::Animator* a = mAnimator.get()) a->setEnabled(false);
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->setEnabled(false);
  ActivateRagdoll(true);
  EventManager::Fire_onLevelCompleted(false);
}

}  // namespace farshot
