/*
 * Makes the alarm a flight to a fixed point instead of a fight. Enemy's alarm step marks the
 * target, then escapeCR drives the agent, waits for arrival and raises the events. escapeRuns_
 * keeps the handles so that OnDeath can cancel runs under way.
 */
#include "game/actors/Enemy_Target.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Prefs.h"
#include "game/core/AnimParameters.h"
#include "game/core/EventManager.h"

namespace farshot {

int Enemy_Target::Target_ID() { return engine::Prefs::GetInt("Target_ID", 0); }
void Enemy_Target::Target_ID(int value) { engine::Prefs::SetInt("Target_ID", value); }

void Enemy_Target::Awake() {
  Enemy::Awake();
  escapeRuns_.reserve(kReservedRuns);
  Target_ID(_target_id);
  if (!escapeT) ContentWarning("no escape point (escapeT): an alarm only marks it");
}

void Enemy_Target::onEnemyTrigger() {
  Enemy::onEnemyTrigger();
  if (!escapeT) return;
  // Every alarm, not only the first, starts one more run to the same point.
  std::erase_if(escapeRuns_, [](const engine::RoutineHandle& h) { return !h.running(); });
  engine::RoutineHandle h = StartCoroutine(escapeCR());
  if (h.running()) escapeRuns_.push_back(h);
}

engine::Routine Enemy_Target::escapeCR() {
  if (isDeath) co_return;
  engine::Transform* point = escapeT.get();
  if (!point) co_return;
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->SetDestination(point->position());
  SetAnimatorBool(AnimParameters::Run, true);
  changeAnimationState(AnimParameters::TargetRun);
  for (;;) {
    // Looked up again after each wait, because the escape point may have been destroyed while the
    // run was suspended.
    point = escapeT.get();
    if (!point) co_return;
    const engine::Vec3 d = transform().position() - point->position();
    if (glm::dot(d, d) <= kEscapeSqrDistance) break;
    co_await engine::NextFrame();
  }
  changeAnimationState(AnimParameters::Idle);
  SetNavSpeed(0.0f);
  co_await engine::WaitSeconds(kEscapeStandSeconds);
  EventManager::Fire_onAim(false);
  EventManager::Fire_onEnemyEscape(escapeT.get());
}

void Enemy_Target::OnDeath() {
  Enemy::OnDeath();
  // escapeCR tests isDeath only at its start, so cancelling here is what keeps a dead target from
  // reporting, even during the 0.5 s stand.
  for (const engine::RoutineHandle& h : escapeRuns_) StopCoroutine(h);
  escapeRuns_.clear();
}

}  // namespace farshot
