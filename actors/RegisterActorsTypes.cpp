/*
 * Hands the registry four actor component types, each under a text name, with pointers to the
 * members that go with it. The strings are independent of the C++ identifiers, so renaming a
 * member leaves its registered name as it was until the string is edited too.
 */
#include "actors/Agent.h"
#include "actors/Projectile.h"
#include "actors/SkinnedMesh.h"
#include "actors/explosionBarrel.h"
#include "core/GameTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace farshot {

void RegisterActorsTypes() {
  using engine::Registry;
  Registry::Component<SkinnedMesh>("SkinnedMesh").Field("rootBone", &SkinnedMesh::rootBone);
  Registry::Component<Agent>("Agent")
      .Field("aimT", &Agent::aimT)
      .Field("_MaxHp", &Agent::_MaxHp)
      .Field("mAnimator", &Agent::mAnimator);
  Registry::Component<Projectile>("Projectile").Field("bulletImp", &Projectile::bulletImp);
  Registry::Component<explosionBarrel>("explosionBarrel")
      .Field("isQuickExp", &explosionBarrel::isQuickExp)
      .Field("explosionFX", &explosionBarrel::explosionFX)
      .Field("explosionRadius", &explosionBarrel::explosionRadius);
}

}  // namespace farshot
