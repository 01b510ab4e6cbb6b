/*
 * Flies a pooled shot from launch to release. Fire pushes the body and sets a deadline; a
 * collision or that deadline, whichever comes first, leads to BulletKill, which returns the object
 * to the pool, and OnReuse clears the state of the last flight. A hit on a damage collider is
 * passed to the player and announced on the event bus, except during headshot bullet time.
 */
#include "game/actors/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Agent.h"
#include "game/core/EventManager.h"
#include "game/core/Tags.h"

namespace farshot {

void Projectile::Awake() {
  rb = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &Projectile::OnHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &Projectile::OnHeadshotBulletTimeEnd);
}

void Projectile::OnDestroy() {
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &Projectile::OnHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &Projectile::OnHeadshotBulletTimeEnd);
}

void Projectile::OnHeadshotBulletTimeBegin(Bullet*, AimInfo) { isHeadshotTime = true; }
void Projectile::OnHeadshotBulletTimeEnd() { isHeadshotTime = false; }

void Projectile::Fire(engine::Vec3 target, engine::Transform* host) {
  bulletOwner = engine::Ref<engine::Transform>(host);
  // target is a direction whose length counts: the impulse grows with it, so a vector of 20 units
  // gives twice the push of one of 10.
  if (engine::Rigidbody* body = rb.get()) body->AddForce(kThrowFactor * target, engine::ForceMode::Impulse);
  killAt_ = engine::Time::time() + kLifeSeconds;
}

void Projectile::Update() {
  // A negative killAt_ means no deadline, which keeps Update from releasing a shot that is unfired
  // or already released.
  if (killAt_ >= 0 && engine::Time::time() >= killAt_) BulletKill();
}

void Projectile::OnReuse() {
  // A new shot knows nothing of a bullet time already running, as a freshly made one would not.
  isHeadshotTime = false;
  bulletOwner.reset();
  killAt_ = -1;
}

void Projectile::BulletKill() {
  killAt_ = -1;
  engine::PrefabPool::Release(&gameObject());
}

void Projectile::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* struck = collision.collider.get();
  if (!struck) return;
  engine::Transform& self = transform();
  if (struck->CompareTag(Tags::DamageCollider)) {
    if (isHeadshotTime) return;  // flies on; BulletKill ends it
    // A strike on any damage collider (the player's, or a dead character's) counts against the player.
    AttackDef attack;
    Agent* player = Agent::Player.get();
    attack.aimInfo.target = DamagableRef(player);
    attack.aimInfo.collider = engine::Ref<engine::Collider>(struck);
    const engine::Vec3 at = struck->transform().position();
    // One unit back from the collider's position against the projectile's forward: a collider at
    // (0, 1, 10) and forward (0, 0, 1) give (0, 1, 9).
    attack.aimInfo.damagePos = at - self.forward();
    attack.aimInfo.damageRotation = engine::LookRotation(at - self.position());
    if (player) player->GetDamage(attack);
    EventManager::Fire_onAttack(attack);
    EventManager::Fire_onDamageIndıcatorActive(bulletOwner.get());
  } else if (bulletImp) {
    engine::PrefabPool::Get(bulletImp, self.position(), self.rotation());
  }
  BulletKill();
}

}  // namespace farshot
