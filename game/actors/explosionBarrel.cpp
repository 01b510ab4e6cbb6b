/*
 * Runs a barrel's blast as a routine that a hit or the quick setting starts and that does its work
 * at the end of the frame. The routine collects the colliders in the radius, pushes bodies and
 * notifies characters, then raises the camera and slow-motion events and destroys the barrel.
 */
#include "game/actors/explosionBarrel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Agent.h"
#include "game/core/EventManager.h"
#include "game/core/Taptic.h"

namespace farshot {

namespace {
constexpr size_t kExpectedCaught = 64;  // colliders in a typical blast; more only grows the buffers once
}

void explosionBarrel::Awake() {
  overlap_.reserve(kExpectedCaught);
  caught_.reserve(kExpectedCaught);
  rg = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
  if (engine::Rigidbody* body = rg.get()) body->setIsKinematic(true);
  if (isQuickExp) {
    if (!explosionFX)
      engine::Log::Error("explosionBarrel on \"" + transform().Path() +
                         "\": isQuickExp without explosionFX; it blows up without its effect");
    // This path bypasses GetDamage and its effect check, so a quick barrel blows up even when
    // explosionFX is empty.
    StartCoroutine(Explosion());
  }
}

void explosionBarrel::GetDamage(AttackDef&) {
  if (!explosionFX) return;
  StartCoroutine(Explosion());
}

void explosionBarrel::GetHit() {
  aimInfo = AimInfo{};
  aimInfo.target = DamagableRef(this);
  aimInfo.damagePos = transform().position();
  AttackDef attack;
  attack.aimInfo = aimInfo;
  GetDamage(attack);
}

engine::Routine explosionBarrel::Explosion() {
  // Nothing suspends after this wait, so two blasts of one barrel run one after the other and can
  // share overlap_, caught_ and agent.
  co_await engine::EndOfFrame();
  Taptic::Heavy();
  engine::Transform& t = transform();
  const engine::Vec3 centre = t.position();
  const float radius = static_cast<float>(explosionRadius);
  if (explosionFX)
    engine::Prefab::Instantiate(*explosionFX, centre + engine::Vec3(0.0f, kEffectHeight, 0.0f), t.rotation());

  engine::Physics::OverlapSphere(centre, radius, overlap_);
  // A character's death may switch things off; hold what was found by handle while acting on it.
  caught_.clear();
  for (engine::Collider* c : overlap_) caught_.emplace_back(c);
  for (const auto& ref : caught_) {
    engine::Collider* c = ref.get();
    // An earlier collider's BarrelExplosion may have removed this one, so each handle is checked
    // again just before use.
    if (!c || c->isDestroying() || c->gameObject().isDestroying()) continue;
    if (engine::Rigidbody* body = c->gameObject().GetComponent<engine::Rigidbody>())
      body->AddExplosionForce(kExplosionForce, centre, radius);
    // The body is looked up on the collider's own object, but the character is searched for up the
    // hierarchy, because colliders sit on its limbs.
    agent = engine::Ref<Agent>(c->gameObject().GetComponentInParent<Agent>());
    if (Agent* a = agent.get()) a->BarrelExplosion();
  }
  caught_.clear();
  agent.reset();

  EventManager::Fire_onCameraShake(kCameraShake);
  EventManager::Fire_doSlowMotion(kSlowMotion);
  engine::GameObject::Destroy(&gameObject());
}

}  // namespace farshot
