/*
 * Tells the engine's registry which actor components exist, under which type name, and which of
 * their members can be set from data. One function makes the whole set of registrations, and a
 * type that inherits is registered after its base: Agent, then Enemy, then the two special
 * enemies.
 */
#include "game/actors/RegisterActorsTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "game/actors/Agent.h"
#include "game/actors/Enemy.h"
#include "game/actors/Enemy_SuicideBomber.h"
#include "game/actors/Enemy_Target.h"
#include "game/actors/Prisoner.h"
#include "game/actors/Projectile.h"
#include "game/actors/SkinnedMesh.h"
#include "game/actors/explosionBarrel.h"

namespace farshot {

void RegisterActorsTypes() {
  using engine::Registry;
  Registry::Component<SkinnedMesh>("SkinnedMesh").Field("rootBone", &SkinnedMesh::rootBone);
  // _MaxHp is the one field here registered with a limit: it has to be above 0.
  Registry::Component<Agent>("Agent")
      .Field("aimT", &Agent::aimT)
      .Field("_MaxHp", &Agent::_MaxHp, engine::Limits::Above(0))
      .Field("mAnimator", &Agent::mAnimator);
  Registry::Component<Projectile>("Projectile").Field("bulletImp", &Projectile::bulletImp);
  // Only the designer fields are listed; agent, rg and aimInfo are run-time state that the barrel
  // fills itself.
  Registry::Component<explosionBarrel>("explosionBarrel")
      .Field("isQuickExp", &explosionBarrel::isQuickExp)
      .Field("explosionFX", &explosionBarrel::explosionFX)
      .Field("explosionRadius", &explosionBarrel::explosionRadius);

  // Enemies and the special actors.
  Registry::Component<Enemy>("Enemy")
      .Inherit<Agent>()
      .Field("WeaponContainer", &Enemy::WeaponContainer)
      .Field("Patrol", &Enemy::Patrol)
      .Field("muzzleFlash", &Enemy::muzzleFlash)
      .Field("escapeT", &Enemy::escapeT)
      .Field("projectile", &Enemy::projectile)
      .Field("waypoints", &Enemy::waypoints);
  Registry::Component<Enemy_Target>("Enemy_Target").Inherit<Enemy>().Field("_target_id", &Enemy_Target::_target_id);
  Registry::Component<Enemy_SuicideBomber>("Enemy_SuicideBomber")
      .Inherit<Enemy>()
      .Field("explosionObject", &Enemy_SuicideBomber::explosionObject);
  // Prisoner builds on Agent directly, so it has none of Enemy's fields, such as waypoints or
  // projectile.
  Registry::Component<Prisoner>("Prisoner").Inherit<Agent>();
}

}  // namespace farshot
