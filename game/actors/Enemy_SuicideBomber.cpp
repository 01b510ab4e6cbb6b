#include "game/actors/Enemy_SuicideBomber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/AnimParameters.h"

namespace farshot {

void Enemy_SuicideBomber::Start() {
  if (!escapeT) {
    ContentWarning("no point to run to (escapeT): it cannot charge");
    return;
  }
  StartCoroutine(SuicideCR());
}

engine::Routine Enemy_SuicideBomber::SuicideCR() {
  if (isDeath) co_return;
  const engine::Vec3 point = escapeT->position();
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->SetDestination(point);
  changeAnimationState(AnimParameters::TargetRun);
  SetAnimatorBool(AnimParameters::Run, true);
  for (;;) {
    const engine::Vec3 d = transform().position() - point;
    if (glm::dot(d, d) <= kArriveSqrDistance) break;
    // Dead on the way: its agent is stopped, so it never gets there; no need to keep looking.
    if (isDeath) co_return;
    co_await engine::NextFrame();
  }
  changeAnimationState(AnimParameters::Idle);
  SetNavSpeed(0.0f);
  changeAnimationState(AnimParameters::Dance);
  co_await engine::WaitSeconds(kDanceSeconds);
  // From here on death does not matter: the blast goes off.
  if (explosionObject)
    engine::Prefab::Instantiate(*explosionObject, transform().position(), engine::Identity());
  else
    ContentWarning("no explosionObject: it dances and nothing goes off");
}

}  // namespace farshot
